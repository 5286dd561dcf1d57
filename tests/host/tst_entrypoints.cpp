// The list through its entry point, built into the test (the plug-in keeps its own copy of the
// seam, out of a test's reach; tst_session loads the plug-in itself): the list held modally is a
// window, not a prompt, and LibExit with a list still open closes it and deletes it only once its
// handlers have returned.

#include "devices/canalimpressora.h"
#include "host/core/dialogs.h"
#include "host/core/paths.h"
#include "host/entry/zeran_producao.h"
#include "production/estacao/estacaopesagem.h"
#include "production/pesagemdesossa.h"
#include "production/pesagemdesossadetalhe.h"
#include "tests/support/testsupport.h"
#include "tools/printersim/printersim.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>

using namespace zeran;
using zeran::test::LibraryFixture;
using zeran::test::LibraryOptions;
using zeran::test::ScriptedPrompter;

namespace {

// The list the entry point opened, shown.
TF_PesagemDesossa* listaAberta()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* lista = qobject_cast<TF_PesagemDesossa*>(w); lista && lista->isVisible())
            return lista;
    return nullptr;
}

const QString naoDisponivel = "O controle de paradas ainda não está disponível";

void selecionarOrdem(TF_PesagemDesossa& lista, qlonglong idOrdem)
{
    OrdensModel* m = lista.Q_PesagemDesossa;
    for (int i = 0; i < m->rowCount(); ++i) {
        const QModelIndex linha = m->index(i, 0);
        if (const QSqlRecord* r = m->registro(linha);
            r && r->value("id_ordem_producao").toLongLong() == idOrdem) {
            lista.cxGrid1DBBandedTableView1->setCurrentIndex(linha);
            return;
        }
    }
    QFAIL("the order is not in the list");
}

} // namespace

class TestEntryPoints : public QObject
{
    Q_OBJECT

    std::optional<LibraryFixture> t;
    ScriptedPrompter& prompts() { return t->prompts(); }

private slots:
    void init() { t.emplace(LibraryOptions{.login = "operador", .station = "ESTACAO01"}); }
    void cleanup() { t.reset(); }

    // Held modally, the list is no prompt: promptOpen() is false inside it and true only while
    // a message is over it.
    void modalListIsAWindowNotAPrompt()
    {
        QPointer<TF_PesagemDesossa> vista;
        prompts().answerWindow("F_PesagemDesossa", [&](QDialog& lista) {
            vista = qobject_cast<TF_PesagemDesossa*>(&lista);
            QVERIFY(vista);
            QVERIFY(!promptOpen());
            QVERIFY(modalRunning());
            bool aberta = false;
            prompts().answer(naoDisponivel, QMessageBox::Ok, [&] { aberta = promptOpen(); });
            vista->btnParar->click();
            QVERIFY(aberta);
            QVERIFY(!promptOpen());
        });
        Ex_F_PesagemDesossa(nullptr, 1);
        QVERIFY(prompts().verifyDone());
        QCOMPARE(prompts().seen().first().kind, PromptKind::Window);
        QVERIFY(!promptOpen());
        QVERIFY(!modalRunning());
        QVERIFY(vista.isNull()); // the entry point deleted it on return
    }

    // The station opened from the list holds the floor as a window too: inside it promptOpen()
    // is false (its devices take readings), and true only while a message is over it. Closing
    // it releases it, and the list searches again; LibExit under the open station closes both.
    void stationIsAWindowNotAPrompt_data()
    {
        QTest::addColumn<bool>("sair");
        QTest::newRow("closed by the operator") << false;
        QTest::newRow("LibExit while it is open") << true;
    }
    void stationIsAWindowNotAPrompt()
    {
        QFETCH(bool, sair);
        QPointer<TF_PesagemDesossaDetalhe> estacao;
        bool dentro = false;
        bool sobMensagem = false;
        prompts().answerWindow("F_PesagemDesossa", [&](QDialog& d) {
            auto& lista = static_cast<TF_PesagemDesossa&>(d);
            selecionarOrdem(lista, 1);
            prompts().answerWindow("F_PesagemDesossaDetalhe", [&](QDialog& janela) {
                estacao = qobject_cast<TF_PesagemDesossaDetalhe*>(&janela);
                QVERIFY(estacao && estacao->aberta());
                QCOMPARE(F_PesagemDesossaDetalhe, estacao.data());
                dentro = !promptOpen();
                prompts().answer("ainda não está disponível", QMessageBox::Ok,
                                 [&] { sobMensagem = promptOpen(); });
                estacao->btnEstornarEtiquetas->click();
                if (sair)
                    LibExit();
                else
                    estacao->B_Sair->click();
            });
            lista.btnIniciar->click();
            QVERIFY(estacao.isNull()); // released by the list once closed
            QCOMPARE(F_PesagemDesossaDetalhe, nullptr);
        });
        Ex_F_PesagemDesossa(nullptr, 1);
        QVERIFY(prompts().verifyDone());
        QVERIFY(dentro);
        QVERIFY(sobMensagem);
        QVERIFY(!promptOpen());
    }

    // The session lost in the middle of the station's opening: the operator is told, the station
    // closes by itself, and the list under it answers again (its refresh finds the session back).
    void stationFailingToOpenLeavesTheListWorking()
    {
        t.emplace(
            LibraryOptions{.login = "operador", .station = "ESTACAO01", .recordErrors = true});
        zeran::test::perderSessaoAoLerQualidades(t->db());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("statement failed"));
        int linhas = -1;
        bool estacaoAberta = true;
        prompts().answerWindow("F_PesagemDesossa", [&](QDialog& d) {
            auto& lista = static_cast<TF_PesagemDesossa&>(d);
            selecionarOrdem(lista, 1);
            prompts().answerWindow("F_PesagemDesossaDetalhe", [&](QDialog& janela) {
                estacaoAberta = static_cast<TF_PesagemDesossaDetalhe&>(janela).aberta();
                QTRY_VERIFY(!janela.isVisible());
            });
            lista.btnIniciar->click();
            linhas = lista.Q_PesagemDesossa->ordens();
        });
        Ex_F_PesagemDesossa(nullptr, 1);
        QVERIFY(prompts().verifyDone());
        QVERIFY(!estacaoAberta);
        QCOMPARE(t->errors().messages().size(), 1);
        QCOMPARE(linhas, 5);
    }

    // LibExit from a host timer while the station's refusal is up: the station's handler resumes
    // without a session and its failure is only logged; nothing is shown while the host unloads.
    void libExitUnderTheStationsMessage()
    {
        Ex_F_PesagemDesossa(nullptr, 0);
        QPointer<TF_PesagemDesossa> lista = listaAberta();
        QVERIFY(lista);
        selecionarOrdem(*lista, 1);
        prompts().answerWindow("F_PesagemDesossaDetalhe", [&](QDialog& janela) {
            auto& estacao = static_cast<TF_PesagemDesossaDetalhe&>(janela);
            prompts().answerDialog("não está cadastrado", QDialog::Accepted,
                                   [](QDialog&) { LibExit(); });
            estacao.estacao().estado.tela.Edit3.definirTexto("9999");
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("after LibExit"));
            estacao.Edit3Exit();
        });
        lista->btnIniciar->click();
        QVERIFY(prompts().verifyDone());
        QTRY_VERIFY(lista.isNull());
    }

    // LibExit stops the printer channel, whose workers run the library's code: the job in flight
    // on a printer that never answers ends (uncertain) within its timeout, and a channel nobody
    // used is not created just to be stopped.
    void libExitStopsThePrinterChannel()
    {
        using namespace zeran::impressao;
        LibExit();
        QVERIFY(!CanalImpressora::criado());
        QFile ajuste(configFile("impressora_status_ms"));
        QVERIFY(ajuste.open(QIODevice::WriteOnly));
        ajuste.write("500\n");
        ajuste.close();
        zeran::sim::PrinterSimulator impressora;
        QVERIFY(impressora.listen(0));
        impressora.setMode(zeran::sim::PrinterSimulator::Mode::Hang);
        std::optional<ResultadoEnvio> resultado;
        QObject contexto;
        Envio e;
        e.porta = QString("tcp://127.0.0.1:%1").arg(impressora.port());
        e.dados = "^XA^XZ";
        CanalImpressora::instancia().enviar(e, &contexto,
                                            [&](const ResultadoEnvio& r) { resultado = r; });
        QTRY_COMPARE(impressora.openConnections(), 1);
        LibExit();
        QVERIFY(!CanalImpressora::criado());
        QTRY_VERIFY(resultado.has_value());
        QCOMPARE(int(resultado->estado), int(EstadoEnvio::Incerto));
        QFile::remove(configFile("impressora_status_ms"));
    }

    // Opened without waiting and left open: LibExit from the host's own code deletes it at once,
    // so the host may unload the library as soon as LibExit returns.
    void libExitDeletesAnIdleListAtOnce()
    {
        Ex_F_PesagemDesossa(nullptr, 0);
        QPointer<TF_PesagemDesossa> lista = listaAberta();
        QVERIFY(lista);
        LibExit();
        QVERIFY(lista.isNull());
    }

    // LibExit while a handler of the list waits in a modal loop (a host timer under a message or
    // a window of the library over the list): everything is closed, and the list is deleted only
    // once that handler has returned.
    void libExitUnderAHandlerWaitsForIt_data()
    {
        QTest::addColumn<bool>("janela"); // a real window of the library over the list
        QTest::newRow("message over the list") << false;
        QTest::newRow("library window over the list") << true;
    }
    void libExitUnderAHandlerWaitsForIt()
    {
        QFETCH(bool, janela);
        Ex_F_PesagemDesossa(nullptr, 0);
        QPointer<TF_PesagemDesossa> lista = listaAberta();
        QVERIFY(lista);
        bool vivaSobOHandler = false;
        const auto sair = [&] {
            LibExit();
            vivaSobOHandler = !lista.isNull() && !lista->isVisible();
        };
        if (janela) {
            prompts().answerWindow("F_LoginLiberacaoPesagemDesossa", [&](QDialog& login) {
                sair();
                QVERIFY(!login.isVisible());
            });
            lista->B_Encerra->click();
        } else {
            prompts().answer(naoDisponivel, QMessageBox::Ok, sair);
            lista->btnParar->click();
        }
        QVERIFY(prompts().verifyDone());
        QVERIFY(vivaSobOHandler);
        QTRY_VERIFY(lista.isNull());
    }
};

ZERAN_TEST_MAIN(TestEntryPoints)
#include "tst_entrypoints.moc"
