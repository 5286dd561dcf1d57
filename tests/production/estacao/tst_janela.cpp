// The station's window over the demo plant: the opening renders what the station read, the
// commands not built yet say so and change nothing, and the screen works at the floor's sizes.

#include "host/core/language.h"
#include "host/core/sqlquery.h"
#include "production/estacao/estacaopesagem.h"
#include "production/pesagemdesossadetalhe.h"
#include "tests/production/estacao/estacaofixture.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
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
                     " and backend_type = 'client backend'")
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
        QVERIFY(!janela.SpeedButton10->isEnabled());
        screenshot(janela, QStringLiteral("estacao-1920"));
        janela.resize(1366, 768);
        QTest::qWait(50);
        screenshot(janela, QStringLiteral("estacao-1366"));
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
        QTRY_COMPARE(conexoesDoOperador(), 0);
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
