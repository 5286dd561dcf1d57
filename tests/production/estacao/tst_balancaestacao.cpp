// The station weighing through its real devices, end to end: a whole station opened over the demo
// order 1 of line 1 (ESTACAO01, whose two scale items are a continuous and a polled scale), its
// items pointed at scale simulators on loopback sockets and pseudo-terminals. Nothing here hands
// a frame to the parser: every weight crosses a socket or a serial line.
//
// A scale lost mid-stream and back, a polled scale asked on either kind of line, two networked
// scales chosen in turn, and loads that come and go while a message is over the station.

#include "host/core/dialogs.h"
#include "production/estacao/estacaopesagem.h"
#include "tests/production/estacao/estacaofixture.h"
#include "tools/scalesim/scalesim.h"

#include <QFile>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace zeran;
using zeran::sim::ScaleSimulator;
using zeran::test::EstacaoFixture;
using zeran::test::OpcoesEstacao;

namespace {

// The refusal of a confirmation on a station with no product.
const QString kRecusaSemProduto = QStringLiteral("O Produto  não pertence à Família");
const QString kAbrirPesagem = QStringLiteral("É Necessário abrir a pesagem! ");
const QString kMensagem = QStringLiteral("Uma mensagem sobre a estação");

// Long enough for a refused attempt and the next one (they come a few seconds apart).
constexpr int esperaReconexao = 10000;

// A loopback port nobody listens on: a scale switched off.
quint16 portaSemBalanca()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const quint16 porta = s.serverPort();
    s.close();
    return porta;
}

int gramas(double kg)
{
    return int(qRound(kg * 1000));
}

} // namespace

class TestBalancaEstacao : public QObject
{
    Q_OBJECT

    std::optional<EstacaoFixture> f;
    std::unique_ptr<EstacaoPesagem> s;
    qlonglong estacao = 0;
    qlonglong itemContinuo = 0;   // the demo's default item, a continuous scale
    qlonglong itemConsultado = 0; // the demo's polled scale

    Estado& e() { return s->estado; }
    Tela& tela() { return s->estado.tela; }

    void apontarRede(qlonglong item, quint16 porta)
    {
        f->exec("UPDATE zeran_pcp.parametro_balanca_item SET comunicacao = 'I',"
                " ip = '127.0.0.1', ip_porta = :P WHERE id_parametro_balanca_item = :I",
                {{"P", int(porta)}, {"I", item}});
    }
    void apontarSerial(qlonglong item, const QString& porta)
    {
        f->exec("UPDATE zeran_pcp.parametro_balanca_item SET comunicacao = 'S', porta = :P"
                " WHERE id_parametro_balanca_item = :I",
                {{"P", porta}, {"I", item}});
    }
    // The item the combo and every mode change start from.
    void padrao(qlonglong item)
    {
        f->exec("UPDATE zeran_pcp.parametro_balanca_item"
                " SET padrao = CASE WHEN id_parametro_balanca_item = :I THEN 1 ELSE 0 END"
                " WHERE id_parametro_balanca = :E",
                {{"I", item}, {"E", estacao}});
    }

    // The station opened as the list opens it for order 1.
    bool abrir()
    {
        f->recarregarContexto(OpcoesEstacao{}.origem);
        s = std::make_unique<EstacaoPesagem>(f->contexto);
        s->abertura.FormCreate();
        return s->abertura.FormShow();
    }
    void modoBalanca()
    {
        e().setFormaEntrada(feBalanca);
        s->modos.cxRadioGroup1Click();
    }
    bool tecla(int key)
    {
        return s->modos.FormKeyDown(key, Qt::NoModifier, QStringLiteral("Edit2"));
    }
    // Scale mode, the weighing opened by F1.
    void abrirPesagem()
    {
        modoBalanca();
        QVERIFY(tecla(Qt::Key_F1));
        QVERIFY(e().modo.Pesando);
        QCOMPARE(tela().SpeedButton10.texto, QString("F1-E&ncerrar"));
    }
    int vistas() { return int(f->prompts().seen().size()); }

private slots:
    void init()
    {
        f.emplace();
        QVERIFY(f->ok());
        estacao = f->scalar("SELECT id_parametro_balanca FROM zeran_pcp.parametro_balanca"
                            " WHERE codigo_empresa = 1 AND estacao = 'ESTACAO01'")
                      .toLongLong();
        itemContinuo = f->scalar("SELECT id_parametro_balanca_item"
                                 " FROM zeran_pcp.parametro_balanca_item"
                                 " WHERE id_parametro_balanca = :E AND protocolo_captura_peso = 0",
                                 {{"E", estacao}})
                           .toLongLong();
        itemConsultado =
            f->scalar("SELECT id_parametro_balanca_item"
                      " FROM zeran_pcp.parametro_balanca_item"
                      " WHERE id_parametro_balanca = :E AND protocolo_captura_peso = 1",
                      {{"E", estacao}})
                .toLongLong();
        QVERIFY(estacao > 0 && itemContinuo > 0 && itemConsultado > 0);
        // Nothing of a running demo is reached: every item talks to this test's scales only.
        apontarRede(itemContinuo, portaSemBalanca());
        apontarRede(itemConsultado, portaSemBalanca());
        f->exec("UPDATE zeran_rh.funcionario SET permitir_pesagem_desossa_aut = 1"
                " WHERE username = 'OPERADOR'");
    }
    void cleanup()
    {
        s.reset();
        f.reset();
    }

    // The networked scale goes away under a settled load that was taken: the weight panel says
    // so, the station is disarmed, and neither F5 nor the automatic confirmation takes anything
    // of the last frame. Back on its port, its frames flow again without anyone acting, and the
    // load still on it is not taken again until it is removed and placed again. The attempts to
    // get it back say nothing.
    void balancaEmRedeDerrubada()
    {
        ScaleSimulator sim;
        sim.setRate(20);
        sim.setSettleMilliseconds(300);
        QVERIFY(sim.listenTcp(QHostAddress::LocalHost, 0));
        const quint16 porta = sim.tcpPort();
        apontarRede(itemContinuo, porta);
        QVERIFY(abrir());
        abrirPesagem();
        QVERIFY(tela().CheckBox1.visivel && tela().CheckBox1.marcado);
        QTRY_COMPARE(tela().Label8.texto, QString("0.000"));
        QVERIFY(!tela().lblSemComunicacao.visivel);

        f->recusaSemProduto();
        sim.place(12.345);
        QTRY_COMPARE(vistas(), 1);
        const double liquido = 12.345 - std::abs(e().peso.taraExibida);
        QCOMPARE(gramas(tela().Edit2.valor.toDouble()), gramas(liquido));
        // A probe: a weight taken again from here on shows in the field.
        tela().Edit2.valor = QVariant();

        sim.shutdown();
        QTRY_VERIFY(tela().lblSemComunicacao.visivel);
        QVERIFY(!tela().lblSemComunicacao.textoExibido().isEmpty());
        QCOMPARE(e().modo.Nova_Pesagem, false);
        QVERIFY(!tela().B_Confirma.habilitado);
        QVERIFY(tela().Label8.texto != QString("12.345"));
        // F5 runs the confirmation (refused: no product) with nothing taken.
        f->recusaSemProduto();
        QVERIFY(tecla(Qt::Key_F5));
        QCOMPARE(vistas(), 2);
        QTest::qWait(3500); // an attempt to reconnect, refused
        QCOMPARE(vistas(), 2);
        QVERIFY(!tela().Edit2.valor.isValid());
        QVERIFY(tela().lblSemComunicacao.visivel);

        QVERIFY(sim.listenTcp(QHostAddress::LocalHost, porta));
        QTRY_VERIFY_WITH_TIMEOUT(!tela().lblSemComunicacao.visivel, esperaReconexao);
        QTRY_COMPARE(tela().Label8.texto, QString("12.345"));
        QTest::qWait(500); // ten stable frames of the load that was there
        QCOMPARE(vistas(), 2);
        QVERIFY(!tela().Edit2.valor.isValid());
        QCOMPARE(e().modo.Nova_Pesagem, false);
        QVERIFY(!tela().B_Confirma.habilitado);

        f->recusaSemProduto();
        sim.remove();
        QTRY_COMPARE(tela().Label8.texto, QString("0.000"));
        sim.place(12.345);
        QTRY_COMPARE(vistas(), 3);
        QCOMPARE(gramas(tela().Edit2.valor.toDouble()), gramas(liquido));
        QTest::qWait(300);
        QCOMPARE(f->prompts().texts().size(), 3);
        for (const QString& texto : f->prompts().texts())
            QVERIFY2(texto.startsWith(kRecusaSemProduto), qPrintable(texto));
    }

    // The serial scale's line goes away (its pseudo-terminal closed): the indication, the station
    // disarmed. The line back under the same name (a link the test moves to a new terminal, as a
    // USB adapter plugged in again comes back under its udev name) is opened again by itself,
    // and the load on it waits to be removed and placed again.
    void balancaSerialDerrubada()
    {
        ScaleSimulator sim;
        sim.setRate(20);
        sim.setSettleMilliseconds(300);
        const QString pty = sim.openPty();
        if (pty.isEmpty())
            QSKIP("no pseudo-terminal here");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString linha = dir.filePath("balanca");
        QVERIFY(QFile::link(pty, linha));
        apontarSerial(itemContinuo, linha);
        QVERIFY(abrir());
        abrirPesagem();
        QVERIFY(s->dispositivos.balancaConectada());
        QTRY_COMPARE(tela().Label8.texto, QString("0.000"));
        QVERIFY(!tela().lblSemComunicacao.visivel);

        f->recusaSemProduto();
        sim.place(12.345);
        QTRY_COMPARE(vistas(), 1);
        tela().Edit2.valor = QVariant(); // the probe, as above

        sim.shutdown();
        QTRY_VERIFY(tela().lblSemComunicacao.visivel);
        QCOMPARE(e().modo.Nova_Pesagem, false);
        QVERIFY(!tela().B_Confirma.habilitado);
        QVERIFY(!s->dispositivos.balancaConectada());

        const QString outro = sim.openPty();
        QVERIFY(!outro.isEmpty());
        QVERIFY(QFile::remove(linha));
        QVERIFY(QFile::link(outro, linha));
        QTRY_VERIFY_WITH_TIMEOUT(!tela().lblSemComunicacao.visivel, esperaReconexao);
        QVERIFY(s->dispositivos.balancaConectada());
        QTRY_COMPARE(tela().Label8.texto, QString("12.345"));
        QTest::qWait(500);
        QCOMPARE(vistas(), 1);
        QVERIFY(!tela().Edit2.valor.isValid());

        f->recusaSemProduto();
        sim.remove();
        QTRY_COMPARE(tela().Label8.texto, QString("0.000"));
        sim.place(12.345);
        QTRY_COMPARE(vistas(), 2);
        QVERIFY(tela().Edit2.valor.isValid());
    }

    // A polled scale on a serial line and on the network: F5 with the weighing closed refuses
    // and asks nothing; opened, F5 writes the request character to the scale, and its answer's
    // net (gross less the tare shown) is the weight of the confirmation the answer runs, once,
    // with the scale as sender (the waiting label gone when it runs).
    void balancaConsultada_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::newRow("pseudo-terminal") << true;
        QTest::newRow("tcp") << false;
    }
    void balancaConsultada()
    {
        QFETCH(bool, serial);
        ScaleSimulator sim;
        sim.setRate(0);
        sim.setFormat(ScaleSimulator::Format::Polled);
        sim.setPollCharacter('\x05');
        sim.setWeight(12.0, true);
        if (serial) {
            const QString pty = sim.openPty();
            if (pty.isEmpty())
                QSKIP("no pseudo-terminal here");
            apontarSerial(itemConsultado, pty);
        } else {
            QVERIFY(sim.listenTcp(QHostAddress::LocalHost, 0));
            apontarRede(itemConsultado, sim.tcpPort());
        }
        f->exec("UPDATE zeran_pcp.parametro_balanca_item SET protocolo_captura_peso = 1,"
                " comando_leitura_balanca = 5 WHERE id_parametro_balanca_item = :I",
                {{"I", itemConsultado}});
        padrao(itemConsultado);
        QSignalSpy pedidos(&sim, &ScaleSimulator::received);
        QVERIFY(abrir());
        modoBalanca();
        QVERIFY(e().balancas.prix());
        QTRY_VERIFY(s->dispositivos.balancaConectada());
        QVERIFY(tela().lblAguardandoPesagem.visivel);
        tela().NumEdit1.valor = 3.3;
        s->pesoTaras.NumEdit1Exit();
        QCOMPARE(gramas(e().peso.taraExibida), 3300);

        f->prompts().answerDialog(kAbrirPesagem, QDialog::Accepted);
        QVERIFY(tecla(Qt::Key_F5));
        QCOMPARE(f->prompts().texts(), QStringList({kAbrirPesagem}));
        QCOMPARE(f->sounds().sounds(), 1);
        QTest::qWait(200);
        QCOMPARE(pedidos.size(), 0);

        QVERIFY(tecla(Qt::Key_F1));
        QVERIFY(e().modo.Pesando);
        double pesoNaConfirmacao = -1;
        bool aguardando = true;
        f->recusaSemProduto([&] {
            pesoNaConfirmacao = e().peso.Peso_Gravar;
            aguardando = tela().lblAguardandoPesagem.visivel;
        });
        QVERIFY(tecla(Qt::Key_F5));
        QCOMPARE(vistas(), 1); // the request is the step: no message yet
        QVERIFY(e().peso.pedidoPrix);
        QVERIFY(tela().lblAguardandoPesagem.visivel);
        QTRY_COMPARE(pedidos.size(), 1);
        QCOMPARE(pedidos.at(0).at(0).toByteArray(), QByteArray("\x05"));
        QTRY_COMPARE(vistas(), 2);
        QCOMPARE(gramas(pesoNaConfirmacao), 8700);
        QVERIFY(!aguardando);
        QVERIFY(!e().peso.pedidoPrix);
        QTest::qWait(300);
        QCOMPARE(vistas(), 2);
        QCOMPARE(pedidos.size(), 1);
    }

    // The demo's two networked scales: once the polled one is chosen, F5 asks it and no other,
    // and the station reads its answer. The mode change puts the combo back on the continuous
    // one, whose frames the station weighs again; F5 then asks nobody.
    void duasBalancasEmRede()
    {
        ScaleSimulator continua, consultada;
        continua.setRate(20);
        continua.setWeight(0, true);
        consultada.setRate(0);
        consultada.setFormat(ScaleSimulator::Format::Polled);
        consultada.setPollCharacter('\x05');
        consultada.setWeight(12.0, true);
        QVERIFY(continua.listenTcp(QHostAddress::LocalHost, 0));
        QVERIFY(consultada.listenTcp(QHostAddress::LocalHost, 0));
        apontarRede(itemContinuo, continua.tcpPort());
        apontarRede(itemConsultado, consultada.tcpPort());
        QSignalSpy pedidosContinua(&continua, &ScaleSimulator::received);
        QSignalSpy pedidosConsultada(&consultada, &ScaleSimulator::received);
        QVERIFY(abrir());
        abrirPesagem();
        QVERIFY(!e().balancas.prix());
        QTRY_COMPARE(tela().Label8.texto, QString("0.000"));

        tela().cmbBalanca.valor = itemConsultado;
        Cliques::chamar(s->cliques.cmbBalancaClick);
        QVERIFY(e().balancas.prix());
        // A click asks it as F5 does.
        QVERIFY(tela().B_Confirma.habilitado);
        QVERIFY(tela().lblAguardandoPesagem.visivel);
        QTRY_VERIFY(s->dispositivos.balancaConectada());
        QCOMPARE(s->dispositivos.ssClientBalanca->peerPort(), consultada.tcpPort());
        f->recusaSemProduto();
        QVERIFY(tecla(Qt::Key_F5));
        QTRY_COMPARE(pedidosConsultada.size(), 1);
        QTRY_COMPARE(vistas(), 1);
        QCOMPARE(tela().Label8.texto, QString("12.000"));
        QCOMPARE(pedidosContinua.size(), 0);

        modoBalanca();
        QCOMPARE(tela().cmbBalanca.valor.toLongLong(), itemContinuo);
        QVERIFY(!e().balancas.prix());
        QTRY_VERIFY(s->dispositivos.balancaConectada());
        QCOMPARE(s->dispositivos.ssClientBalanca->peerPort(), continua.tcpPort());
        // The screen follows it: no waiting text over a continuous scale.
        QVERIFY(!tela().lblAguardandoPesagem.visivel);
        // Its frames are weighed again: a load placed on it once the weighing is open is taken.
        QVERIFY(tecla(Qt::Key_F1));
        continua.setWeight(0, true);
        QTRY_COMPARE(tela().Label8.texto, QString("0.000"));
        const bool automatica = tela().CheckBox1.visivel && tela().CheckBox1.marcado;
        if (automatica)
            f->recusaSemProduto();
        continua.place(7.5);
        QTRY_COMPARE(gramas(tela().Edit2.valor.toDouble()),
                     gramas(7.5 - std::abs(e().peso.taraExibida)));
        QCOMPARE(tela().Label8.texto, QString("7.500"));
        QVERIFY(tela().B_Confirma.habilitado);
        QTRY_COMPARE(vistas(), automatica ? 2 : 1);
        f->recusaSemProduto();
        QVERIFY(tecla(Qt::Key_F5));
        QCOMPARE(vistas(), automatica ? 3 : 2);
        QTest::qWait(200);
        QCOMPARE(pedidosConsultada.size(), 1);
        QCOMPARE(pedidosContinua.size(), 0);
    }

    // A load placed while a message is over the station: removed before the message closes, it
    // is never taken (the frames of its stay are not read afterwards); left on the scale, it is
    // taken once the message is gone, and confirmed once.
    void cargaDuranteMensagem_data()
    {
        QTest::addColumn<bool>("retirada");
        QTest::newRow("placed and removed") << true;
        QTest::newRow("placed and left") << false;
    }
    void cargaDuranteMensagem()
    {
        QFETCH(bool, retirada);
        ScaleSimulator sim;
        sim.setRate(20);
        sim.setSettleMilliseconds(300);
        QVERIFY(sim.listenTcp(QHostAddress::LocalHost, 0));
        apontarRede(itemContinuo, sim.tcpPort());
        QVERIFY(abrir());
        abrirPesagem();
        QTRY_COMPARE(tela().Label8.texto, QString("0.000"));
        const QVariant edit2Antes = tela().Edit2.valor;

        QString durante;
        bool aberta = false;
        f->prompts().answer(kMensagem, QMessageBox::Ok, [&] {
            aberta = promptOpen();
            sim.place(12.345);
            QTest::qWait(1000); // settled and held: stable frames arrive all along
            if (retirada) {
                sim.remove();
                QTest::qWait(500);
            }
            durante = tela().Label8.texto;
        });
        if (!retirada)
            f->recusaSemProduto();
        s->avisos.atencao(kMensagem);
        QVERIFY(aberta);
        QCOMPARE(durante, QString("0.000")); // held, not read

        if (retirada) {
            QTest::qWait(500);
            QCOMPARE(tela().Label8.texto, QString("0.000"));
            QCOMPARE(vistas(), 1);
            QCOMPARE(tela().Edit2.valor, edit2Antes);
            QVERIFY(!tela().B_Confirma.habilitado);
        } else {
            QTRY_COMPARE(vistas(), 2);
            QCOMPARE(gramas(tela().Edit2.valor.toDouble()),
                     gramas(12.345 - std::abs(e().peso.taraExibida)));
            QTest::qWait(300);
            QCOMPARE(vistas(), 2);
        }
    }
};

ZERAN_TEST_MAIN(TestBalancaEstacao)
#include "tst_balancaestacao.moc"
