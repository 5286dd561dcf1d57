// The station's window over the demo plant: the opening renders what the station read, the
// commands not built yet say so and change nothing, and the screen works at the floor's sizes.

#include "host/core/language.h"
#include "host/core/sqlquery.h"
#include "production/estacao/estacaopesagem.h"
#include "production/estacao/registropesagem.h"
#include "production/pesagemdesossadetalhe.h"
#include "tests/production/estacao/estacaofixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QSqlField>
#include <QSqlRecord>
#include <QTableView>
#include <QTcpServer>
#include <QToolButton>

using namespace zeran;
using namespace zeran::test;

class TestJanela : public QObject
{
    Q_OBJECT
    std::optional<EstacaoFixture> f;

private slots:
    void init()
    {
        OpcoesEstacao o;
        o.biblioteca.recordErrors = true;
        f.emplace(o);
    }
    void cleanup() { f.reset(); }

    // A networked scale the test listens as; the demo terminal's scale item points at it.
    void balancaEm(QTcpServer& balanca)
    {
        QVERIFY(balanca.listen(QHostAddress::LocalHost));
        f->exec("UPDATE zeran_pcp.parametro_balanca_item SET ip = '127.0.0.1', ip_porta = :p",
                {{"p", balanca.serverPort()}});
    }

    int conexoesDoOperador()
    {
        return Query(f->biblioteca().db(),
                     "select count(*) from pg_stat_activity where usename = 'operador'"
                     " and backend_type = 'client backend' and datname = current_database()")
            .scalar()
            .toInt();
    }

    void abreNaOrdemDaLista()
    {
        if (!f->ok())
            return;
        TF_PesagemDesossaDetalhe janela(f->contexto);
        janela.resize(1920, 1080);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        QVERIFY(janela.aberta());
        QCOMPARE(janela.cmbOrdemProducao->currentData().toLongLong(), 1);
        QCOMPARE(janela.txtOrdemProducao->text(), QStringLiteral("1"));
        QCOMPARE(janela.Edit1->text(), QStringLiteral("1"));
        QVERIFY(!janela.B_Novo->isVisible());
        QVERIFY(!janela.B_Grava->isVisible());
        // No record to insert or save: Insert and Ctrl+S neither open it again nor ask anything.
        const QString antes = janela.Edit1->text();
        QTest::keyClick(&janela, Qt::Key_Insert);
        QTest::keyClick(&janela, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(f->prompts().seen().isEmpty());
        QVERIFY(janela.isVisible());
        QCOMPARE(janela.Edit1->text(), antes);
        // Scale mode: the weighing starts closed, F1 opens it.
        QVERIFY(janela.SpeedButton10->isEnabled());
        screenshot(janela, QStringLiteral("estacao-1920"));
        janela.resize(1366, 768);
        QTest::qWait(50);
        screenshot(janela, QStringLiteral("estacao-1366"));
    }

    // The grid's current row is the state's both ways: the operator's click moves it, and a fresh
    // read of the weighings puts it back on the first row. A refusal's log names that weighing.
    void linhaAtualDaGrade()
    {
        if (!f->ok())
            return;
        TF_PesagemDesossaDetalhe janela(f->contexto);
        janela.resize(1920, 1080);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        EstadoConsultas& c = janela.estacao().estado.consultas;
        QList<QSqlRecord> linhas;
        for (const qlonglong id : {30, 20, 10}) {
            QSqlField campo(QStringLiteral("id_pesagem_desossa"), QMetaType(QMetaType::LongLong));
            campo.setValue(id);
            QSqlRecord r;
            r.append(campo);
            linhas << r;
        }
        c.Q_Principal = linhas;
        ++c.versaoPrincipal;
        janela.renderizar();
        QCOMPARE(janela.DBGrid1->currentIndex().row(), 0);
        QCOMPARE(idPesagemGrade(c), 30);

        QAbstractItemModel* modelo = janela.DBGrid1->model();
        QTest::mouseClick(janela.DBGrid1->viewport(), Qt::LeftButton, {},
                          janela.DBGrid1->visualRect(modelo->index(2, 1)).center());
        QCOMPARE(c.atualPrincipal, 2);
        QCOMPARE(idPesagemGrade(c), 10);
        janela.renderizar();
        QCOMPARE(janela.DBGrid1->currentIndex().row(), 2);

        c.Q_Principal = linhas;
        c.atualPrincipal = 0;
        ++c.versaoPrincipal;
        janela.renderizar();
        QCOMPARE(janela.DBGrid1->currentIndex().row(), 0);
        janela.estacao().totais.abrirPrincipal(); // the demo order has no weighings yet
        janela.renderizar();
        QCOMPARE(c.atualPrincipal, 0);
        QCOMPARE(idPesagemGrade(c), 0);
    }

    // The station as the floor sees it in its other set-ups: an industrialised order (the
    // product's own unit, no order or day totals, no species data), stock-control version 2, and
    // in English, switched while the station is open.
    void outrasConfiguracoes_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("industrialised") << "industrializado";
        QTest::newRow("version 2") << "versao2";
        QTest::newRow("English") << "ingles";
    }
    void outrasConfiguracoes()
    {
        if (!f->ok())
            return;
        QFETCH(QString, caso);
        if (caso == "industrializado") {
            f->exec("UPDATE zeran_ven.produto SET codigo_unidade_medida = 'UN'"
                    " WHERE sequencial_produto = 6");
            f->recarregarContexto(
                {.idLinha = 2, .data = {}, .idProcesso = 0, .situacoes = {}, .idOrdem = 4});
        }
        if (caso == "versao2") {
            f->exec("UPDATE zeran.config_zeran SET versao_controle_estoque = 2");
            f->recarregarContexto(
                {.idLinha = 1, .data = {}, .idProcesso = 0, .situacoes = {}, .idOrdem = 1});
        }
        const auto portugues = qScopeGuard([] { setActiveLanguage(Language::Portuguese); });
        TF_PesagemDesossaDetalhe janela(f->contexto);
        janela.resize(1920, 1080);
        janela.show();
        QVERIFY(janela.aberta());
        const Tela& t = janela.estacao().estado.tela;
        if (caso == "industrializado") {
            QVERIFY(!janela.findChild<QWidget*>("pnlTotalOP")->isVisibleTo(&janela));
            QVERIFY(!janela.findChild<QWidget*>("pnlTotalDIA")->isVisibleTo(&janela));
            QVERIFY(!janela.pnlDadosEspecie->isVisibleTo(&janela));
            QCOMPARE(janela.estacao().estado.consultas.unidadeProduto, QString("UN"));
        } else if (caso == "versao2") {
            QVERIFY(!janela.cxRadioGroup1->isVisibleTo(&janela));
            QVERIFY(janela.Edit3->isReadOnly());
            QVERIFY(t.Edit3.somenteLeitura);
        } else {
            setActiveLanguage(Language::English);
            QTRY_COMPARE(janela.windowTitle(), QString("Production Entry Details"));
            QCOMPARE(janela.SpeedButton10->text(), QString("F1-&Open"));
        }
        screenshot(janela, "estacao-" + caso);
    }

    // The key table acts before the focused control, whatever it is: a combo box does not open
    // on F4, a spin box or a number edit does not take the key; a held key acts once.
    void teclasAntesDoControle_data()
    {
        QTest::addColumn<QString>("foco");
        QTest::newRow("edit") << "Edit4";
        QTest::newRow("number edit") << "NumEdit1";
        QTest::newRow("combo") << "DBLookupComboBox1";
        QTest::newRow("spin") << "SpinGancheira";
    }
    void teclasAntesDoControle()
    {
        QFETCH(QString, foco);
        if (!f->ok())
            return;
        TF_PesagemDesossaDetalhe janela(f->contexto);
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        Tela& t = janela.estacao().estado.tela;
        t.Edit4.habilitar(true);
        t.SpinGancheira.habilitar(true);
        janela.renderizar();
        QWidget* alvo = janela.findChild<QWidget*>(foco);
        QVERIFY(alvo);
        alvo->setFocus();
        QTRY_VERIFY(alvo->hasFocus());

        const auto tecla = [&](Qt::Key k, bool repetida = false) {
            QWidget* destino = QApplication::focusWidget() ? QApplication::focusWidget() : &janela;
            QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, QString(), repetida);
            QApplication::sendEvent(destino, &press);
            QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, QString(), repetida);
            QApplication::sendEvent(destino, &release);
        };
        QCOMPARE(janela.SpeedButton10->text().remove(u'&'), QString("F1-Abrir"));
        tecla(Qt::Key_F1);
        QCOMPARE(janela.SpeedButton10->text().remove(u'&'), QString("F1-Encerrar"));
        QVERIFY(janela.estacao().estado.modo.Pesando);
        // Held down: the repeats do nothing.
        tecla(Qt::Key_F1, true);
        tecla(Qt::Key_F1, true);
        QCOMPARE(janela.SpeedButton10->text().remove(u'&'), QString("F1-Encerrar"));
        tecla(Qt::Key_F1);
        QCOMPARE(janela.SpeedButton10->text().remove(u'&'), QString("F1-Abrir"));

        // F4: the typification combo gets the focus, the focused control nothing.
        const QString textoAntes =
            qobject_cast<QLineEdit*>(alvo) ? qobject_cast<QLineEdit*>(alvo)->text() : QString();
        tecla(Qt::Key_F4);
        if (auto* combo = qobject_cast<QComboBox*>(alvo))
            QVERIFY(!combo->view()->isVisible());
        if (auto* edit = qobject_cast<QLineEdit*>(alvo))
            QCOMPARE(edit->text(), textoAntes);
        QTRY_VERIFY(janela.DBLookupComboBox2->hasFocus());
        QVERIFY(!janela.DBLookupComboBox2->view()->isVisible());
        QVERIFY(f->prompts().seen().isEmpty());
    }

    // Clashing "&" letters belong to the first control of the form (the top tool bar, then the
    // F-key bar from the left): no two buttons keep the same letter, in any language, also after
    // a caption changed.
    void atalhosSemConflito()
    {
        if (!f->ok())
            return;
        const auto portugues = qScopeGuard([] { setActiveLanguage(Language::Portuguese); });
        TF_PesagemDesossaDetalhe janela(f->contexto);
        janela.show();
        QVERIFY(janela.aberta());
        const auto letras = [&janela] {
            QMultiHash<QChar, QString> usadas;
            for (QAbstractButton* b : janela.findChildren<QAbstractButton*>()) {
                if (!b->isVisibleTo(&janela))
                    continue;
                const QString t = b->text();
                for (qsizetype i = 0; i + 1 < t.size(); ++i) {
                    if (t[i] == u'&' && t[i + 1] != u'&') {
                        usadas.insert(t[i + 1].toLower(), b->objectName());
                        break;
                    }
                }
            }
            return usadas;
        };
        const auto semRepeticao = [&] {
            const QMultiHash<QChar, QString> usadas = letras();
            for (const QChar c : usadas.uniqueKeys())
                if (usadas.count(c) > 1)
                    return QString(QStringList(usadas.values(c)).join(u',') + " share " + c);
            return QString();
        };
        QCOMPARE(semRepeticao(), QString());
        // The top bar keeps its letters; the F-key bar and the confirmation lose theirs.
        QCOMPARE(janela.B_CarregarGRF->text(), QString("&Carregar GRF"));
        QCOMPARE(janela.B_Confirma->text(), QString("F5 - Confirma"));
        QCOMPARE(janela.SpeedButton5->text(), QString("F7-Peso"));
        QCOMPARE(janela.SpeedButton9->text(), QString("F2-Produto"));
        QTest::keyClick(&janela, Qt::Key_F1);
        QCOMPARE(janela.SpeedButton10->text(), QString("F1-E&ncerrar"));
        QCOMPARE(semRepeticao(), QString());
        for (Language l : {Language::Spanish, Language::English}) {
            setActiveLanguage(l);
            QTRY_VERIFY(janela.SpeedButton10->text() != QString("F1-E&ncerrar"));
            QCOMPARE(semRepeticao(), QString());
        }
    }

    // A lot closed before the station opened: the opening's mode change (F1 in scale mode)
    // locks the station down; it stays on screen, locked, with its warning read, and its ports
    // stay as they are (it is not closed as a refused opening would be).
    void bloqueadaNaAbertura()
    {
        if (!f->ok())
            return;
        f->exec("UPDATE zeran_pcp.parametros SET utiliza_controle_producao = 0");
        f->exec("UPDATE zeran_pcp.ordem_producao SET situacao = 'A' WHERE id_ordem_producao = 1");
        f->recarregarContexto(
            {.idLinha = 1, .data = {}, .idProcesso = 0, .situacoes = {}, .idOrdem = 1});
        f->prompts().answer("Lote de Matéria-Prima já encerrado", QMessageBox::Ok);
        TF_PesagemDesossaDetalhe janela(f->contexto);
        janela.show();
        QVERIFY(f->prompts().verifyDone());
        QVERIFY(janela.aberta());
        QVERIFY(janela.estacao().estado.modo.bloqueada);
        QTest::qWait(50);
        QVERIFY(janela.isVisible());
        QVERIFY(!janela.SpeedButton10->isEnabled());
        QVERIFY(!janela.B_Confirma->isEnabled());
        QVERIFY(janela.B_Sair->isEnabled());
    }

    // A station locked down stays so, whatever the state says of single controls, until it is
    // closed: only the way out works.
    void bloqueioPermanece()
    {
        if (!f->ok())
            return;
        TF_PesagemDesossaDetalhe janela(f->contexto);
        janela.show();
        QVERIFY(janela.aberta());
        Estado& e = janela.estacao().estado;
        e.modo.bloqueada = true;
        janela.renderizar();
        e.tela.Edit3.habilitar(true);
        e.tela.B_Confirma.habilitar(true);
        janela.renderizar();
        QVERIFY(!janela.B_Confirma->isEnabled());
        QVERIFY(!janela.Edit3->isEnabled() || janela.Edit3->isReadOnly());
        QVERIFY(!janela.SpeedButton10->isEnabled());
        QVERIFY(!janela.cxRadioGroup1->findChildren<QAbstractButton*>().first()->isEnabled());
        QVERIFY(janela.B_Sair->isEnabled());
        screenshot(janela, "estacao-bloqueada");
    }

    // The product is applied when the operator leaves Edit3; a refused code brings the focus
    // back to it with one message, and the lot the Tab had reached is left alone.
    void produtoAoSairDoCampo()
    {
        if (!f->ok())
            return;
        TF_PesagemDesossaDetalhe janela(f->contexto);
        janela.show();
        janela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        QVERIFY(janela.aberta());
        QTRY_VERIFY(janela.Edit3->hasFocus());

        QTest::keyClicks(janela.Edit3, "9999");
        f->prompts().answerDialog("não está cadastrado como Matéria-Prima", QDialog::Accepted);
        QTest::keyClick(janela.Edit3, Qt::Key_Tab);
        QCOMPARE(f->prompts().seen().size(), 1);
        QTRY_VERIFY(janela.Edit3->hasFocus());

        janela.Edit3->selectAll();
        QTest::keyClicks(janela.Edit3, "1001");
        QTest::keyClick(janela.Edit3, Qt::Key_Return);
        QCOMPARE(f->prompts().seen().size(), 1);
        QCOMPARE(janela.Label13->text(), QString("DIANTEIRO BOVINO DESOSSA"));
        // The focus never rests on a control the operator cannot see (the label edit, enabled
        // by the refusal, stays hidden in scale mode).
        QVERIFY(QApplication::focusWidget() && QApplication::focusWidget()->isVisible());
        screenshot(janela, QStringLiteral("estacao-produto"));
    }

    // The session dies in the middle of the opening, after the scale was asked to connect: the
    // operator sees the failure, the station closes and gives the scale back.
    void conexaoPerdidaNaAbertura()
    {
        if (!f->ok())
            return;
        QTcpServer balanca;
        balancaEm(balanca);
        perderSessaoAoLerQualidades(f->biblioteca().db());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("statement failed"));
        TF_PesagemDesossaDetalhe janela(f->contexto);
        janela.show();
        QVERIFY(!janela.aberta());
        QCOMPARE(f->biblioteca().errors().messages().size(), 1);
        QTRY_VERIFY(!janela.isVisible());
        QTcpSocket* socket = janela.estacao().dispositivos.ssClientBalanca;
        QVERIFY(!socket || socket->state() == QAbstractSocket::UnconnectedState);
        // The connection asked for never comes, or is dropped at once.
        QTest::qWait(400);
        if (balanca.hasPendingConnections()) {
            QTcpSocket* s = balanca.nextPendingConnection();
            QTRY_COMPARE(s->state(), QAbstractSocket::UnconnectedState);
        }
    }

    // Lost while the station is open: the next product entry tells the operator, and the
    // station still closes.
    void conexaoPerdidaComAEstacaoAberta()
    {
        if (!f->ok())
            return;
        TF_PesagemDesossaDetalhe janela(f->contexto);
        janela.show();
        QVERIFY(janela.aberta());
        const int pid =
            Query(f->biblioteca().session(), "select pg_backend_pid()").scalar().toInt();
        Query(f->biblioteca().db(), "select pg_terminate_backend(:pid)").bind("pid", pid).exec();
        QTRY_COMPARE_WITH_TIMEOUT(conexoesDoOperador(), 0, 20000);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("statement failed"));
        janela.Edit3->setText("1001");
        janela.estacao().estado.tela.Edit3.definirTexto("1001");
        janela.Edit3Exit();
        QCOMPARE(f->biblioteca().errors().messages().size(), 1);
        janela.B_Sair->click();
        QTRY_VERIFY(!janela.isVisible());
    }
};

ZERAN_TEST_MAIN(TestJanela)
#include "tst_janela.moc"
