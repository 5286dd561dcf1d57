// The operator's message dialogs: what each key and button answers, the texts and font sizes
// callers set, the weighing message's Cancelou on every way out, and the error sound's choice of
// file. No database and no audio device: the sound goes to a recorder.

#include "forms/login.h"
#include "host/core/errors.h"
#include "host/core/paths.h"
#include "host/ui/mensagens.h"
#include "host/ui/mensagens_som.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace zeran;
using zeran::test::LibraryFixture;
using zeran::test::LibraryOptions;
using zeran::test::ScopedSeam;
using zeran::test::ScriptedPrompter;
using zeran::test::SoundRecorder;

namespace {

// The ways a test can act on a message dialog: keys, each form's buttons, or closing the window.
enum class Acao
{
    Enter,
    Esc,
    F5,
    Sim,
    Ok,
    Nao,
    OkLinhas,
    Fechar
};

// Performs one Acao on the dialog. The caller passes the form's buttons in the order Sim, Ok, Não
// and line Ok, and the chosen action must not need a button passed as null.
void agir(QDialog& d, Acao acao, QPushButton* sim, QPushButton* ok, QPushButton* nao,
          QPushButton* okLinhas = nullptr)
{
    switch (acao) {
    case Acao::Enter:
        QTest::keyClick(&d, Qt::Key_Return);
        break;
    case Acao::Esc:
        QTest::keyClick(&d, Qt::Key_Escape);
        break;
    case Acao::F5:
        QTest::keyClick(&d, Qt::Key_F5);
        break;
    case Acao::Sim:
        sim->click();
        break;
    case Acao::Ok:
        ok->click();
        break;
    case Acao::Nao:
        nao->click();
        break;
    case Acao::OkLinhas:
        okLinhas->click();
        break;
    case Acao::Fechar:
        d.close();
        break;
    }
}

} // namespace

// Registering Acao lets it be a QTest data column.
Q_DECLARE_METATYPE(Acao)

class TestMensagens : public QObject
{
    Q_OBJECT

    std::optional<LibraryFixture> fixture;
    ScriptedPrompter& prompts() { return fixture->prompts(); }
    SoundRecorder& player() { return fixture->sounds(); }

private slots:
    void init()
    {
        // Each test starts without sound settings, so SomErro and SomOk fall back to their shipped
        // files; cleanup removes the settings again.
        fixture.emplace(LibraryOptions{.database = false});
        QFile::remove(configFile("som_erro"));
        QFile::remove(configFile("som_ok"));
    }
    void cleanup()
    {
        QFile::remove(configFile("som_erro"));
        QFile::remove(configFile("som_ok"));
        fixture.reset();
    }

    // ------------------------------------------------------------ TF_MensagemPadrao

    void mostraMensagemPadrao_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("fonte");
        QTest::addColumn<bool>("som");
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("blanks around, with sound")
            << " \n  Etiqueta não impressa: impressora sem papel \t " << 24 << true
            << "Etiqueta não impressa: impressora sem papel";
        QTest::newRow("plain, silent")
            << "Carcaça 1000000000001 lida" << 30 << false << "Carcaça 1000000000001 lida";
    }
    void mostraMensagemPadrao()
    {
        QFETCH(QString, texto);
        QFETCH(int, fonte);
        QFETCH(bool, som);
        QFETCH(QString, mostrado);
        prompts().answerDialog("F_MensagemPadrao", QDialog::Accepted, [&](QDialog& d) {
            auto& f = static_cast<TF_MensagemPadrao&>(d);
            // Showing the form runs its FormShow handling. After it, the label holds the trimmed
            // text at the caller's point size, and only Ok is visible.
            f.show(); // FormShow
            QCOMPARE(f.lblMsg->text(), mostrado);
            QCOMPARE(f.lblMsg->font().pointSize(), fonte);
            QVERIFY(f.btnOk->isVisible());
            QVERIFY(f.btnSim->isHidden());
            QVERIFY(f.btnNao->isHidden());
            QCOMPARE(f.windowTitle(), QStringLiteral("Mensagem"));
            QTest::keyClick(&f, Qt::Key_Return);
            QVERIFY(!f.isVisible());
        });
        // MostraMensagemPadrao plays the sound only when asked, so the recorder counts one sound
        // or none.
        MostraMensagemPadrao(texto, fonte, som);
        QCOMPARE(player().sounds(), som ? 1 : 0);
        QCOMPARE(prompts().seen().constFirst().text, mostrado);
    }

    void mensagemPadraoKeys_data()
    {
        QTest::addColumn<Acao>("acao");
        QTest::addColumn<bool>("aberto");
        QTest::addColumn<int>("resultado");
        QTest::newRow("Enter = Ok") << Acao::Enter << false << int(QDialog::Accepted);
        QTest::newRow("Esc does nothing") << Acao::Esc << true << -1;
        QTest::newRow("Sim") << Acao::Sim << false << int(mrSim);
        QTest::newRow("Não") << Acao::Nao << false << int(mrNao);
    }
    void mensagemPadraoKeys()
    {
        QFETCH(Acao, acao);
        QFETCH(bool, aberto);
        QFETCH(int, resultado);
        TF_MensagemPadrao f;
        // A sentinel of -1 tells an open dialog, whose result is never set, apart from any answer.
        f.setResult(-1);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        agir(f, acao, f.btnSim, f.btnOk, f.btnNao);
        QCOMPARE(f.isVisible(), aberto);
        QCOMPARE(f.result(), resultado);
    }

    // ------------------------------------------------------------ TF_Mensagem

    void mensagemKeys_data()
    {
        QTest::addColumn<bool>("linhas");
        QTest::addColumn<Acao>("acao");
        QTest::addColumn<bool>("aberto");
        QTest::addColumn<int>("resultado");
        // The caption panel and the line panel share the same key behaviour: only F5 answers,
        // while Esc and Enter leave the dialog open.
        for (bool linhas : {false, true}) {
            const char* m = linhas ? "line: " : "panel: ";
            QTest::addRow("%sF5 = Ok", m) << linhas << Acao::F5 << false << int(QDialog::Accepted);
            QTest::addRow("%sEsc does nothing", m) << linhas << Acao::Esc << true << -1;
            QTest::addRow("%sEnter does nothing", m) << linhas << Acao::Enter << true << -1;
        }
        QTest::newRow("panel: Sim") << false << Acao::Sim << false << int(QDialog::Accepted);
        QTest::newRow("panel: Ok") << false << Acao::Ok << false << int(QDialog::Accepted);
        // Não rejects, while Sim and Ok both accept.
        QTest::newRow("panel: Não") << false << Acao::Nao << false << int(QDialog::Rejected);
        QTest::newRow("line: Ok") << true << Acao::OkLinhas << false << int(QDialog::Accepted);
    }
    void mensagemKeys()
    {
        QFETCH(bool, linhas);
        QFETCH(Acao, acao);
        QFETCH(bool, aberto);
        QFETCH(int, resultado);
        TF_Mensagem f;
        if (linhas) {
            f.Panel1->hide();
            f.lblPnlMsg->setText("Produto não pertence à ordem!");
        } else {
            f.setCaption("Caixa já lida!");
        }
        f.setResult(-1);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // SpeedButton2 is Sim, SpeedButton1 is Ok and SpeedButton3 is Não, in agir's parameter
        // order.
        agir(f, acao, f.SpeedButton2, f.SpeedButton1, f.SpeedButton3, f.btnOkMsg);
        QCOMPARE(f.isVisible(), aberto);
        QCOMPARE(f.result(), resultado);
        QCOMPARE(player().sounds(), 1); // every TF_Mensagem sounds when it shows
    }

    // A caption hides the line panel and every detail label, whatever the caller had shown;
    // the buttons stay as the caller left them.
    void mensagemCaptionOnly()
    {
        TF_Mensagem f;
        f.setCaption("Etiqueta de outra ordem!");
        f.Label1->show();
        f.Label2->setText("1001 - TRASEIRO");
        f.Label2->show();
        f.Label11->show();
        f.lblPnlMsg->setText("não deve aparecer");
        f.SpeedButton2->hide();
        f.SpeedButton3->hide();
        f.show();
        QVERIFY(f.captionLabel()->isVisible());
        QVERIFY(!f.pnlMsgLinhas->isVisible());
        for (QLabel* l : f.detailLabels())
            QVERIFY2(l->isHidden(), qPrintable(l->objectName()));
        QVERIFY(f.SpeedButton1->isVisible());
        QVERIFY(!f.SpeedButton2->isVisible());
        QVERIFY(!f.SpeedButton3->isVisible());
    }

    // Without a caption the details the caller showed stay.
    void mensagemDetails()
    {
        TF_Mensagem f;
        f.Panel1->show();
        // Panel1 shown with the line panel hidden is a caller's detail view. Label3 was never
        // shown, so it stays hidden.
        f.pnlMsgLinhas->hide();
        f.Label1->show();
        f.Label2->setText("1001 - TRASEIRO");
        f.Label2->show();
        f.show();
        QVERIFY(f.Label1->isVisible());
        QVERIFY(f.Label2->isVisible());
        QVERIFY(f.Label3->isHidden());
    }

    void mostraMensagemLinhas()
    {
        prompts().answerDialog("F_Mensagem", QDialog::Accepted, [](QDialog& d) {
            auto& f = static_cast<TF_Mensagem&>(d);
            f.show();
            QVERIFY(!f.Panel1->isVisible());
            QVERIFY(f.pnlMsgLinhas->isVisible());
            // The trailing blank is kept here, unlike the standard message, which trims.
            QCOMPARE(f.lblPnlMsg->text(), QStringLiteral("É Necessário abrir a pesagem! "));
            QCOMPARE(f.lblPnlMsg->font().pointSize(), 27);
            // MostraMensagemLinhas leaves the caption empty, so the line panel shows instead of
            // Panel1.
            QVERIFY(f.caption().isEmpty());
            QTest::keyClick(&f, Qt::Key_F5);
            QVERIFY(!f.isVisible());
        });
        MostraMensagemLinhas("É Necessário abrir a pesagem! ", 27);
        QCOMPARE(player().sounds(), 1);
    }

    // A lone carriage return breaks the line, as the floor's texts write it.
    void mostraMensagemLinhasQuebra()
    {
        prompts().answerDialog("F_Mensagem", QDialog::Accepted, [](QDialog& d) {
            auto& f = static_cast<TF_Mensagem&>(d);
            // Both a lone carriage return and a CRLF pair become a single newline.
            QCOMPARE(f.lblPnlMsg->text(), QStringLiteral("Primeira linha!\nSegunda\nTerceira"));
        });
        MostraMensagemLinhas("Primeira linha!\rSegunda\r\nTerceira", 20);
    }

    void mostraMensagemPainel()
    {
        prompts().answerDialog("F_Mensagem", QDialog::Accepted, [](QDialog& d) {
            auto& f = static_cast<TF_Mensagem&>(d);
            f.show();
            // MostraMensagemPainel fills the caption panel at 20 points and leaves only Ok
            // visible.
            QVERIFY(f.Panel1->isVisible());
            QVERIFY(!f.pnlMsgLinhas->isVisible());
            QCOMPARE(f.caption(),
                     QStringLiteral("Informe a \"Forma de Entrada\" para continuar !"));
            QCOMPARE(f.captionLabel()->font().pointSize(), 20);
            QVERIFY(f.SpeedButton1->isVisible());
            QVERIFY(!f.SpeedButton2->isVisible());
            QVERIFY(!f.SpeedButton3->isVisible());
        });
        MostraMensagemPainel("Informe a \"Forma de Entrada\" para continuar !");
    }

    // ------------------------------------------------------------ TF_ImpressaoEtiquetasMensagem

    void impressaoEtiquetas_data()
    {
        QTest::addColumn<Acao>("acao");
        QTest::addColumn<bool>("aberto");
        QTest::addColumn<int>("resultado");
        QTest::addColumn<int>("modal");
        // resultado is the form's own answer code and is checked beside the QDialog result. Esc
        // and closing answer like Não, while Enter leaves the form open with resultado 0 and the
        // -1 sentinel.
        QTest::newRow("Sim") << Acao::Sim << false << 6 << int(QDialog::Accepted);
        QTest::newRow("Não") << Acao::Nao << false << 7 << int(QDialog::Rejected);
        QTest::newRow("OK") << Acao::Ok << false << 1 << int(QDialog::Accepted);
        QTest::newRow("Esc = Não") << Acao::Esc << false << 7 << int(QDialog::Rejected);
        QTest::newRow("closing = Não") << Acao::Fechar << false << 7 << int(QDialog::Rejected);
        QTest::newRow("Enter answers nothing") << Acao::Enter << true << 0 << -1;
    }
    void impressaoEtiquetas()
    {
        QFETCH(Acao, acao);
        QFETCH(bool, aberto);
        QFETCH(int, resultado);
        QFETCH(int, modal);
        TF_ImpressaoEtiquetasMensagem f;
        f.Label1->setText("Deseja imprimir a etiqueta da caixa estornada?");
        f.setResult(-1);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // The form plays its sound as soon as it shows, before any answer.
        QCOMPARE(player().sounds(), 1);
        agir(f, acao, f.SpeedButton2, f.SpeedButton1, f.SpeedButton3);
        QCOMPARE(f.isVisible(), aberto);
        QCOMPARE(f.resultado, resultado);
        QCOMPARE(f.result(), modal);
    }

    // ------------------------------------------------------------ TF_MensagensPesagemDesossa

    void pesagemSemLiberacao_data()
    {
        QTest::addColumn<Acao>("acao");
        QTest::addColumn<bool>("aberto");
        QTest::addColumn<bool>("cancelou");
        QTest::addColumn<QStringList>("logs");
        QTest::newRow("Cancelar logs and cancels")
            << Acao::Nao << false << true << QStringList{QString()};
        QTest::newRow("closing the window cancels")
            << Acao::Fechar << false << true << QStringList{};
        QTest::newRow("Esc is unbound") << Acao::Esc << true << false << QStringList{};
        QTest::newRow("Enter does nothing") << Acao::Enter << true << false << QStringList{};
    }
    void pesagemSemLiberacao()
    {
        QFETCH(Acao, acao);
        QFETCH(bool, aberto);
        QFETCH(bool, cancelou);
        QFETCH(QStringList, logs);
        // Starting true lets the check after show prove that the form resets the flag.
        bool Cancelou = true; // left over from an earlier message
        QStringList gravados;
        // The form writes its outcome into the caller's Cancelou and calls the log callback with
        // who released the weight; a cancel logs an empty name.
        TF_MensagensPesagemDesossa f(Cancelou, [&](const QString& quem) { gravados << quem; });
        f.Label1->setText("Peso Inválido !!! 3.210 abaixo do peso mínimo 5.000");
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QVERIFY(!Cancelou); // FormShow
        // Only B_Cancelar is passed, in the Não slot, because the other actions in this table
        // click no button.
        agir(f, acao, nullptr, nullptr, f.B_Cancelar);
        QCOMPARE(f.isVisible(), aberto);
        QCOMPARE(Cancelou, cancelou);
        QCOMPARE(gravados, logs);
        // The toolbar panel stays hidden in every case.
        QVERIFY(f.Panel_ToolBar->isHidden());
    }

    // "&Continuar" runs the release login: a release logs who released and closes with
    // Cancelou false; a refused login leaves the message open for another try.
    void pesagemLiberacao_data()
    {
        QTest::addColumn<bool>("liberado");
        QTest::newRow("released") << true;
        QTest::newRow("login refused") << false;
    }
    void pesagemLiberacao()
    {
        QFETCH(bool, liberado);
        bool Cancelou = true;
        QStringList gravados;
        TF_MensagensPesagemDesossa f(Cancelou, [&](const QString& quem) { gravados << quem; });
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        const auto responder = [&](QDialog& d) {
            auto& login = static_cast<TF_LoginLiberacaoPesagemDesossa&>(d);
            // The login opens as a child of the weighing message.
            QCOMPARE(login.parentWidget(), &f);
            // The script fills in the login's outcome fields, which the message reads once the
            // modal login returns.
            login.Conected = liberado;
            login.LiberadoPor = liberado ? "SUPERVISOR" : "";
        };
        prompts().answerDialog("F_LoginLiberacaoPesagemDesossa", QDialog::Accepted, responder);
        f.B_Continuar->click();
        QCOMPARE(f.isVisible(), !liberado);
        // Cancelou is false after either outcome of the login; only Cancelar sets it back to true
        // and logs an empty name.
        QCOMPARE(Cancelou, false);
        QCOMPARE(gravados, liberado ? QStringList{"SUPERVISOR"} : QStringList{});
        if (!liberado) { // and then the operator gives up
            f.B_Cancelar->click();
            QCOMPARE(Cancelou, true);
            QCOMPARE(gravados, QStringList{QString()});
        }
    }

    // A failing log keeps the message open: the weight is neither accepted nor lost.
    void pesagemLogFalha()
    {
        bool Cancelou = true;
        // The log callback throws, so the guarded click shows the error and the form stays open
        // with Cancelou still false.
        const auto falha = [](const QString&) { throw Error("sem conexão com o banco"); };
        TF_MensagensPesagemDesossa f(Cancelou, falha);
        f.show();
        prompts().answerDialog("F_LoginLiberacaoPesagemDesossa", QDialog::Accepted, [](QDialog& d) {
            auto& login = static_cast<TF_LoginLiberacaoPesagemDesossa&>(d);
            login.Conected = true;
            login.LiberadoPor = "SUPERVISOR";
        });
        prompts().answer("sem conexão com o banco", QMessageBox::Ok);
        f.B_Continuar->click();
        QVERIFY(f.isVisible());
        QCOMPARE(Cancelou, false);
    }

    // ------------------------------------------------------------ the error sound

    void somErro_data()
    {
        QTest::addColumn<bool>("ok");        // the OK sound instead of the error sound
        QTest::addColumn<QString>("ajuste"); // its setting; "-" for none
        QTest::addColumn<QString>("tocado"); // "" for the beep
        // somErroPadrao and somOkPadrao name the shipped sounds, which are chosen when the setting
        // is missing or empty.
        QTest::newRow("no setting: the shipped sound") << false << "-" << somErroPadrao();
        QTest::newRow("empty setting: the shipped sound") << false << "" << somErroPadrao();
        QTest::newRow("absolute path") << false << "ABS/alarme.wav"
                                       << "ABS/alarme.wav";
        QTest::newRow("relative to the settings folder") << false << "meu.wav"
                                                         << "CFG/meu.wav";
        QTest::newRow("missing file: beep") << false << "ABS/nao_existe.wav"
                                            << "";
        QTest::newRow("OK: no setting: the shipped sound") << true << "-" << somOkPadrao();
        QTest::newRow("OK: named file") << true << "ABS/alarme.wav"
                                        << "ABS/alarme.wav";
        QTest::newRow("OK: missing file: beep") << true << "ABS/nao_existe.wav"
                                                << "";
    }
    void somErro()
    {
        QFETCH(bool, ok);
        QFETCH(QString, ajuste);
        QFETCH(QString, tocado);
        QTemporaryDir dir;
        // ABS and CFG in the table are replaced at run time by the temporary folder and the
        // settings folder, so the rows do not depend on the machine.
        const auto expand = [&](QString s) {
            return s.replace("ABS", dir.path()).replace("CFG", configDir());
        };
        QFile::copy(somErroPadrao(), dir.filePath("alarme.wav"));
        // The copy in the settings folder serves the relative-path row and is removed right after
        // the call.
        QFile::copy(somErroPadrao(), configFile("meu.wav"));
        if (ajuste != "-") {
            QFile f(configFile(ok ? "som_ok" : "som_erro"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The setting file holds the path on a single line.
            f.write(expand(ajuste).toUtf8() + "\n");
        }
        ok ? SomOk() : SomErro();
        QFile::remove(configFile("meu.wav"));
        if (tocado.isEmpty()) {
            QCOMPARE(player().beeps(), 1);
            QVERIFY(player().played().isEmpty());
        } else {
            QCOMPARE(player().beeps(), 0);
            // Normalising the expected path lets a relative setting, joined to the settings
            // folder, compare equal.
            QCOMPARE(player().played(), QStringList{QDir::cleanPath(expand(tocado))});
        }
    }

    // The real player on a machine without audio: returns at once and does not fail.
    void somErroSemDispositivo()
    {
        // A null player makes SomErro use the real audio output, and two calls in a row must still
        // return within a second.
        const ScopedSeam audio(setSomErroPlayer, nullptr);
        QElapsedTimer clock;
        clock.start();
        SomErro();
        SomErro();
        QVERIFY(clock.elapsed() < 1000);
        // A brief event wait lets anything the calls posted run before cleanup.
        QTest::qWait(50);
    }

    void somErroPadraoEmbutido()
    {
        for (const QString& som : {somErroPadrao(), somOkPadrao()}) {
            QFile f(som);
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(som));
            const QByteArray wav = f.readAll();
            QVERIFY(wav.startsWith("RIFF"));
            // A WAV file starts with RIFF and has WAVE at byte offset 8. The size bounds check
            // that the sound is short yet not empty.
            QCOMPARE(wav.mid(8, 4), QByteArray("WAVE"));
            QVERIFY(wav.size() > 2000 && wav.size() < 64 * 1024);
        }
    }

    // ------------------------------------------------------------ pictures (ZERAN_SCREENSHOTS)

    void screenshots()
    {
        // Each form is shown and exposed before its picture, then hidden so the next picture shows
        // it alone.
        const auto save = [&](QWidget& w, const QString& name) {
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QVERIFY(zeran::test::screenshot(w, name));
            w.hide();
        };
        {
            TF_MensagemPadrao f;
            // The label is filled by hand, with Sim and Não hidden as MostraMensagemPadrao leaves
            // them.
            f.lblMsg->setText("Etiqueta não impressa: impressora 127.0.0.1:9100 sem resposta");
            QFont font = f.lblMsg->font();
            font.setPointSize(24);
            f.lblMsg->setFont(font);
            f.btnSim->hide();
            f.btnNao->hide();
            save(f, "mensagem_padrao_24");
        }
        // Two point sizes, each with a text of a different length.
        for (int size : {20, 30}) {
            TF_Mensagem f;
            f.Panel1->hide();
            f.lblPnlMsg->setText(size < 30
                                     ? "Produto da etiqueta não pertence à ordem de produção!"
                                     : "Esta caixa pertence a um quarto de carcaça já expedido! "
                                       "Leia outra etiqueta ou chame o supervisor.");
            QFont font = f.lblPnlMsg->font();
            font.setPointSize(size);
            f.lblPnlMsg->setFont(font);
            save(f, QString("mensagem_linhas_%1").arg(size));
        }
        {
            TF_Mensagem f;
            f.setCaption("Caixa já lida nesta ordem!");
            f.SpeedButton2->hide();
            f.SpeedButton3->hide();
            save(f, "mensagem_painel_20");
        }
        {
            TF_ImpressaoEtiquetasMensagem f;
            f.Label1->setText("Deseja imprimir a etiqueta da caixa estornada?");
            save(f, "impressao_etiquetas");
        }
        {
            bool cancelou = false;
            TF_MensagensPesagemDesossa f(cancelou, {});
            f.Label1->setText("Peso Inválido !!! 3.210 abaixo do peso mínimo 5.000");
            QFont font = f.Label1->font();
            font.setPointSize(26);
            f.Label1->setFont(font);
            save(f, "mensagens_pesagem_26");
        }
        {
            TF_LoginLiberacaoPesagemDesossa f;
            f.Edit1->setText("OPERADOR"); // shown without a session: FormActivate's reading fails
            // An Ok is queued for the error prompt raised when the reading fails.
            prompts().answer("", QMessageBox::Ok);
            save(f, "login_liberacao");
        }
        {
            TF_VerificaSenha f;
            // An Ok is queued here as for the login form, for the prompt that showing the form may
            // raise.
            prompts().answer("", QMessageBox::Ok);
            save(f, "verifica_senha");
        }
    }
};

ZERAN_TEST_MAIN(TestMensagens)
#include "tst_mensagens.moc"
