// The station's devices: the scale list and its numbering, the scale combo, the choice of a
// scale with its connection (a fake networked scale on loopback, a serial scale on a
// pseudo-terminal), frames over the network, two networked scales and the polled one's request,
// a lost scale and its silent return, the serial reader, and the closing.

#include "production/estacao/dispositivosestacao.h"
#include "tests/production/estacao/estacaofixture.h"
#include "tools/scalesim/scalesim.h"

#include <QSerialPort>
#include <QSignalSpy>
#include <QSqlField>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace zeran;
using zeran::sim::ScaleSimulator;
using zeran::test::EstacaoFixture;

namespace {

// A networked scale that only accepts connections and sends what it is told to.
class BalancaFalsa
{
public:
    BalancaFalsa()
    {
        m_servidor.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_servidor, &QTcpServer::newConnection, &m_servidor, [this] {
            while (QTcpSocket* s = m_servidor.nextPendingConnection())
                m_clientes.append(s);
        });
    }
    bool ok() const { return m_servidor.isListening(); }
    quint16 porta() const { return m_servidor.serverPort(); }
    int aceitas() const { return int(m_clientes.size()); }
    int conectados() const
    {
        int n = 0;
        for (const auto& c : m_clientes)
            if (c && c->state() == QAbstractSocket::ConnectedState)
                ++n;
        return n;
    }
    void enviar(const QByteArray& bytes)
    {
        for (const auto& c : m_clientes)
            if (c && c->state() == QAbstractSocket::ConnectedState)
                c->write(bytes);
    }

private:
    QTcpServer m_servidor;
    QList<QPointer<QTcpSocket>> m_clientes;
};

// A loopback port nobody listens on: the scale is switched off.
quint16 portaSemBalanca()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const quint16 porta = s.serverPort();
    s.close();
    return porta;
}

QSqlRecord funcionario(int pesagemAutomatica)
{
    QSqlRecord r;
    r.append(QSqlField(QStringLiteral("permitir_pesagem_desossa_aut"), QMetaType(QMetaType::Int)));
    r.setValue(0, pesagemAutomatica);
    return r;
}

const QByteArray quadro = "\x02"
                          "E0012345\x03";

} // namespace

class TestDispositivosEstacao : public QObject
{
    Q_OBJECT

    std::optional<EstacaoFixture> f;
    std::optional<DispositivosEstacao> d;
    qlonglong estacao = 0; // ESTACAO01's PARAMETRO_BALANCA; its demo item is a networked scale
    qlonglong itemDemo = 0;

    // Statements as the superuser; :E is the station.
    void preparar(const QStringList& sqls)
    {
        for (const QString& sql : sqls)
            f->exec(sql, sql.contains(":E") ? QVariantMap{{"E", estacao}} : QVariantMap{});
    }
    void apontarBalanca(quint16 porta)
    {
        f->exec("UPDATE zeran_pcp.parametro_balanca_item SET ip = '127.0.0.1', ip_porta = :P"
                " WHERE id_parametro_balanca = :E",
                {{"P", int(porta)}, {"E", estacao}});
    }
    // A networked item on loopback with the station's frame settings; prix: a polled scale.
    void inserirRede(qlonglong id, int padrao, quint16 porta, int prix)
    {
        f->exec("INSERT INTO zeran_pcp.parametro_balanca_item (id_parametro_balanca_item,"
                " id_parametro_balanca, id_balanca, descricao, padrao, comunicacao, ip, ip_porta,"
                " protocolo_captura_peso, comando_leitura_balanca)"
                " VALUES (:I, :E, 1, 'REDE', :PADRAO, 'I', '127.0.0.1', :P, :PRIX, 5)",
                {{"I", id}, {"E", estacao}, {"PADRAO", padrao}, {"P", int(porta)}, {"PRIX", prix}});
    }
    void escolher(qlonglong item)
    {
        f->estado.tela.cmbBalanca.valor = item;
        d->cmbBalancaClick();
    }
    void inserirSerial(qlonglong id, int padrao, const QString& porta)
    {
        f->exec("INSERT INTO zeran_pcp.parametro_balanca_item (id_parametro_balanca_item,"
                " id_parametro_balanca, id_balanca, descricao, padrao, comunicacao, porta)"
                " VALUES (:I, :E, 1, 'SERIAL', :PADRAO, 'S', :PORTA)",
                {{"I", id}, {"E", estacao}, {"PADRAO", padrao}, {"PORTA", porta}});
    }
    // The opening's devices step, in the order that builds the list before the first choice.
    void abrir(int modo = feBalanca)
    {
        f->estado.setFormaEntrada(modo);
        d->abrirQryBalanca();
        d->criarListaBalancas();
        d->ajustarComboBalanca();
    }

private slots:
    void init()
    {
        f.emplace();
        QVERIFY(f->ok());
        estacao = f->scalar("SELECT id_parametro_balanca FROM zeran_pcp.parametro_balanca"
                            " WHERE codigo_empresa = 1 AND estacao = 'ESTACAO01'")
                      .toLongLong();
        itemDemo = f->scalar("SELECT min(id_parametro_balanca_item) FROM"
                             " zeran_pcp.parametro_balanca_item WHERE id_parametro_balanca = :E"
                             " AND coalesce(padrao, 1) = 1",
                             {{"E", estacao}})
                       .toLongLong();
        QVERIFY(estacao > 0 && itemDemo > 0);
        // The demo's other scales (a polled one) are left out: each test sets up its own.
        f->exec("DELETE FROM zeran_pcp.parametro_balanca_item WHERE id_parametro_balanca = :E"
                " AND id_parametro_balanca_item <> :I",
                {{"E", estacao}, {"I", itemDemo}});
        d.emplace(f->nucleo);
    }
    void cleanup()
    {
        d.reset();
        f.reset();
    }

    // Every item's INDICE points at the port object of its own port, whatever the order of the
    // items and ports; the default item comes first; one scale leaves nothing to choose.
    void listaDeBalancas_data()
    {
        QTest::addColumn<QStringList>("sqls");
        QTest::addColumn<int>("linhas");
        QTest::addColumn<int>("portas");
        QTest::addColumn<qlonglong>("primeiro"); // 0: the demo item
        QTest::addColumn<bool>("habilitado");
        const QString item = "INSERT INTO zeran_pcp.parametro_balanca_item"
                             " (id_parametro_balanca_item, id_parametro_balanca, descricao, padrao,"
                             " comunicacao, porta, ip, ip_porta) VALUES ";
        const QString semPadrao = "UPDATE zeran_pcp.parametro_balanca_item SET padrao = 0"
                                  " WHERE id_parametro_balanca = :E";
        QTest::newRow("one networked scale") << QStringList{} << 1 << 1 << 0LL << false;
        QTest::newRow("a serial default before the networked one")
            << QStringList{semPadrao, item + "(9001, :E, 'B', 1, 'S', '/dev/zeran-x', NULL, NULL)"}
            << 2 << 2 << 9001LL << true;
        QTest::newRow("an empty PADRAO is the default")
            << QStringList{semPadrao, item + "(9001, :E, 'B', NULL, 'I', NULL, '127.0.0.1', 4002)"}
            << 2 << 2 << 9001LL << true;
        QTest::newRow("two items on one address share a socket")
            << QStringList{item + "(9001, :E, 'B', 0, 'I', NULL, ' 127.0.0.1 ', 4001)"} << 2 << 1
            << 0LL << true;
        QTest::newRow("com3, COM3 and the station's COM3 are one port")
            << QStringList{"UPDATE zeran_pcp.parametro_balanca SET porta = 'COM3'"
                           " WHERE id_parametro_balanca = :E",
                           item + "(9001, :E, 'B', 0, 'S', 'com3', NULL, NULL),"
                                  " (9002, :E, 'C', 0, 'S', NULL, NULL, NULL),"
                                  " (9003, :E, 'D', 0, 'S', '/dev/ttyUSB0', NULL, NULL),"
                                  " (9004, :E, 'E', 0, NULL, '/dev/ttyUSB1', NULL, NULL)"}
            << 5 << 4 << 0LL << true;
    }
    void listaDeBalancas()
    {
        QFETCH(QStringList, sqls);
        QFETCH(int, linhas);
        QFETCH(int, portas);
        QFETCH(qlonglong, primeiro);
        QFETCH(bool, habilitado);
        preparar(sqls);
        int cliques = 0;
        f->cliques.cmbBalancaClick = [&] { ++cliques; };
        abrir();

        const EstadoBalancas& b = f->estado.balancas;
        QCOMPARE(b.qryBalanca.size(), linhas);
        QCOMPARE(d->quantidadeBalancas(), portas);
        QCOMPARE(b.atual, 0);
        const qlonglong esperado = primeiro ? primeiro : itemDemo;
        QCOMPARE(f->estado.tela.cmbBalanca.valor.toLongLong(), esperado);
        QCOMPARE(f->estado.tela.cmbBalanca.itens.size(), linhas);
        for (int i = 0; i < linhas; ++i) {
            const QSqlRecord& r = b.qryBalanca[i];
            QCOMPARE(f->estado.tela.cmbBalanca.itens[i].chave,
                     r.value("id_parametro_balanca_item"));
            QCOMPARE(f->estado.tela.cmbBalanca.itens[i].texto,
                     r.value("descricao_balanca").toString());
            QObject* objeto = d->balancaDaLista(r.value("indice").toInt());
            const QString comunicacao = r.value("comunicacao").toString();
            if (comunicacao.isEmpty()) {
                QVERIFY(!objeto); // no known way to talk to it: a place kept, nothing opened
                continue;
            }
            QVERIFY2(objeto, qPrintable(r.value("porta").toString()));
            QCOMPARE(objeto->objectName(), r.value("porta").toString());
            QCOMPARE(objeto->inherits("QSerialPort"), comunicacao == "S");
            QCOMPARE(objeto->inherits("QTcpSocket"), comunicacao == "I");
        }
        QCOMPARE(f->estado.tela.cmbBalanca.habilitado, habilitado);
        QCOMPARE(cliques, 1);
        // Only once: asking again neither reads nor replaces the port objects.
        QObject* antes = d->balancaDaLista(0);
        d->criarListaBalancas();
        QCOMPARE(d->balancaDaLista(0), antes);
    }

    // The combo and its label only where a scale weighs; there the choice runs as a click.
    void comboPorModo_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<bool>("mostrado");
        QTest::newRow("scale") << int(feBalanca) << true;
        QTest::newRow("manual") << int(feManual) << false;
        QTest::newRow("reader") << int(feLeitor) << false;
        QTest::newRow("reader and scale") << int(feLeitorBalanca) << true;
    }
    void comboPorModo()
    {
        QFETCH(int, modo);
        QFETCH(bool, mostrado);
        int cliques = 0;
        f->cliques.cmbBalancaClick = [&] { ++cliques; };
        abrir(modo);
        QCOMPARE(f->estado.tela.cmbBalanca.visivel, mostrado);
        QCOMPARE(f->estado.tela.lblBalanca.visivel, mostrado);
        QCOMPARE(cliques, mostrado ? 1 : 0);
    }

    // No scale item: one warning, however often the list is asked for; the station's own row
    // still gives the reader, and nothing tries to connect.
    void semBalancas()
    {
        preparar({"DELETE FROM zeran_pcp.parametro_balanca_item WHERE id_parametro_balanca = :E"});
        f->prompts().answer("ATENÇÃO! Não existem balanças parametrizadas. Por favor verifique.",
                            QMessageBox::Ok);
        abrir();
        d->criarListaBalancas();
        QCOMPARE(f->prompts().seen().size(), 1);
        QCOMPARE(f->estado.balancas.atual, -1);
        QVERIFY(f->estado.tela.cmbBalanca.valor.isNull());
        QCOMPARE(d->quantidadeBalancas(), 0);
        QVERIFY(f->estado.balancas.parametroPeriferico.Parametrizado);
        QCOMPARE(f->estado.balancas.parametroPeriferico.TipoLeitor, QString("L"));
        QVERIFY(!d->ssClientBalanca && !d->ComPortBalanca);
    }

    // Automatic confirmation: never on a polled scale; otherwise offered by the user's right,
    // and left as it was without it. A station without scale ports still decides it, but
    // neither configures the parser nor connects.
    void pesagemAutomatica_data()
    {
        QTest::addColumn<int>("prix");
        QTest::addColumn<int>("direito");
        QTest::addColumn<int>("semPorta");
        QTest::addColumn<bool>("checkVisivel");
        QTest::addColumn<bool>("checkMarcado");
        QTest::addColumn<bool>("aguardando");
        QTest::newRow("polled, right") << 1 << 1 << 0 << false << false << true;
        QTest::newRow("polled, no right") << 1 << 0 << 0 << false << false << true;
        QTest::newRow("continuous, right") << 0 << 1 << 0 << true << true << false;
        QTest::newRow("continuous, no right: as it was") << 0 << 0 << 0 << true << false << false;
        QTest::newRow("polled, no scale port") << 1 << 1 << 1 << false << false << true;
    }
    void pesagemAutomatica()
    {
        QFETCH(int, prix);
        QFETCH(int, direito);
        QFETCH(int, semPorta);
        QFETCH(bool, checkVisivel);
        QFETCH(bool, checkMarcado);
        QFETCH(bool, aguardando);
        apontarBalanca(portaSemBalanca());
        f->exec("UPDATE zeran_pcp.parametro_balanca_item SET protocolo_captura_peso = :P"
                " WHERE id_parametro_balanca = :E",
                {{"P", prix}, {"E", estacao}});
        f->exec("UPDATE zeran_pcp.parametro_balanca SET terminal_sem_porta_serial = :S"
                " WHERE id_parametro_balanca = :E",
                {{"S", semPorta}, {"E", estacao}});
        f->estado.ordem.Q_Funcionario = funcionario(direito);
        Tela& tela = f->estado.tela;
        tela.CheckBox1.visivel = true;
        tela.CheckBox1.marcado = false;
        tela.lblAguardandoPesagem.visivel = false;
        abrir();
        QCOMPARE(tela.CheckBox1.visivel, checkVisivel);
        QCOMPARE(tela.CheckBox1.marcado, checkMarcado);
        QCOMPARE(tela.lblAguardandoPesagem.visivel, aguardando);
        // The demo scale reads with the generic parser.
        QCOMPARE(d->objBalanca.UtilizaProtocoloPrt1, semPorta == 0 && prix == 1);
        QCOMPARE(d->objBalanca.PosicaoInicioPeso, semPorta ? 0 : 3);
        QCOMPARE(bool(d->ssClientBalanca), semPorta == 0);
    }

    // An absent networked scale at the opening: the connection is tried in the background, the
    // station does not wait for it and nothing is said.
    void balancaAusenteNaAbertura()
    {
        apontarBalanca(portaSemBalanca());
        abrir();
        QVERIFY(d->ssClientBalanca);
        QCOMPARE(d->ssClientBalanca->state(), QAbstractSocket::UnconnectedState);
        QTest::qWait(1000); // past the delayed connection and where a check would have warned
        QVERIFY(f->prompts().seen().isEmpty());
        QCOMPARE(d->ssClientBalanca->state(), QAbstractSocket::UnconnectedState);
    }

    // The scale's text arrives as it was sent; closing everything drops the connection, twice
    // is harmless, and the scale's later text reaches no one.
    void quadroDaBalancaEmRede()
    {
        BalancaFalsa balanca;
        QVERIFY(balanca.ok());
        apontarBalanca(balanca.porta());
        QSignalSpy mensagens(&*d, &DispositivosEstacao::mensagemSocket);
        abrir();
        QTRY_COMPARE(balanca.conectados(), 1);
        QTRY_VERIFY(d->ssClientBalanca->state() == QAbstractSocket::ConnectedState);
        balanca.enviar(quadro);
        QTRY_COMPARE(mensagens.size(), 1);
        QCOMPARE(mensagens.at(0).at(0).toString(), QString::fromLatin1(quadro));
        // Choosing the same scale again keeps the connection it has.
        d->cmbBalancaClick();
        QTest::qWait(400);
        QCOMPARE(balanca.aceitas(), 1);

        d->fecharTudo();
        d->fecharTudo();
        QTRY_COMPARE(balanca.conectados(), 0);
        balanca.enviar(quadro);
        QTest::qWait(200);
        QCOMPARE(mensagens.size(), 1);
    }

    // Closing while the connection is still to come cancels it: the scale never sees one.
    void fecharAntesDeConectar()
    {
        BalancaFalsa balanca;
        QVERIFY(balanca.ok());
        apontarBalanca(balanca.porta());
        abrir();
        d->fecharTudo();
        QTest::qWait(600);
        QCOMPARE(balanca.aceitas(), 0);
    }

    // A choice that comes before the list (not the opening's order) makes the list and connects.
    void escolhaAntesDaLista()
    {
        BalancaFalsa balanca;
        QVERIFY(balanca.ok());
        apontarBalanca(balanca.porta());
        f->estado.setFormaEntrada(feBalanca);
        d->abrirQryBalanca();
        d->cmbBalancaClick();
        QCOMPARE(d->quantidadeBalancas(), 1);
        QTRY_COMPARE(balanca.conectados(), 1);
    }

    // Text from the network reaches the station as whole frames whatever the reads cut or join,
    // when the scale has start and stop characters; without them, each read as it came.
    void quadrosEmRede_data()
    {
        QTest::addColumn<bool>("delimitado");
        QTest::addColumn<QList<QByteArray>>("escritas");
        QTest::addColumn<QStringList>("mensagens");
        QTest::newRow("a frame split over two writes") << true
                                                       << QList<QByteArray>{"lixo\x02"
                                                                            "E00",
                                                                            "12345\x03"}
                                                       << QStringList{QString::fromLatin1(quadro)};
        QTest::newRow("two frames in one write")
            << true
            << QList<QByteArray>{quadro + "\x02"
                                          "I0000500\x03"
                                          "\x02"
                                          "E0"}
            << QStringList{QString::fromLatin1(quadro), "\x02"
                                                        "I0000500\x03"};
        QTest::newRow("no start or stop: each read") << false
                                                     << QList<QByteArray>{"\x02"
                                                                          "E00",
                                                                          "12345\x03"}
                                                     << QStringList{"\x02"
                                                                    "E00",
                                                                    "12345\x03"};
    }
    void quadrosEmRede()
    {
        QFETCH(bool, delimitado);
        QFETCH(QList<QByteArray>, escritas);
        QFETCH(QStringList, mensagens);
        BalancaFalsa balanca;
        QVERIFY(balanca.ok());
        apontarBalanca(balanca.porta());
        if (!delimitado)
            preparar({"UPDATE zeran_pcp.parametro_balanca_item SET inicio_string = 0,"
                      " fim_string = 0 WHERE id_parametro_balanca = :E"});
        QSignalSpy recebidas(&*d, &DispositivosEstacao::mensagemSocket);
        abrir();
        QTRY_VERIFY(d->balancaConectada());
        for (const QByteArray& escrita : escritas) {
            balanca.enviar(escrita);
            QTest::qWait(150); // each write its own read
        }
        QTRY_COMPARE(recebidas.size(), mensagens.size());
        QTest::qWait(100);
        QStringList obtidas;
        for (const QList<QVariant>& r : recebidas)
            obtidas << r.at(0).toString();
        QCOMPARE(obtidas, mensagens);
    }

    // Two networked scales: each item has a socket of its own, and the chosen one alone is
    // connected, read and written to (the polled scale's request reaches its scale only). The
    // default scale chosen again is connected again. A socket still connected to an address its
    // item no longer names (the parameters edited while the station runs) moves when chosen.
    void duasBalancasEmRede()
    {
        ScaleSimulator continua, consultada;
        continua.setRate(0);
        consultada.setFormat(ScaleSimulator::Format::Polled);
        consultada.setPollCharacter('\x05');
        consultada.setWeight(12.345, true);
        QVERIFY(continua.listenTcp(QHostAddress::LocalHost, 0));
        QVERIFY(consultada.listenTcp(QHostAddress::LocalHost, 0));
        apontarBalanca(continua.tcpPort());
        inserirRede(9001, 0, consultada.tcpPort(), 1);
        QSignalSpy pedidosContinua(&continua, &ScaleSimulator::received);
        QSignalSpy pedidosConsultada(&consultada, &ScaleSimulator::received);
        QSignalSpy mensagens(&*d, &DispositivosEstacao::mensagemSocket);
        QVERIFY(!d->escreverBalanca("\x05"));
        abrir();
        QCOMPARE(d->quantidadeBalancas(), 2);
        QTRY_VERIFY(d->balancaConectada());
        QVERIFY(d->escreverBalanca("\x05"));
        QTRY_COMPARE(pedidosContinua.size(), 1);

        QPointer<QTcpSocket> primeiro = d->ssClientBalanca;
        escolher(9001);
        QVERIFY(f->estado.balancas.prix());
        QVERIFY(d->ssClientBalanca != primeiro);
        QCOMPARE(primeiro->state(), QAbstractSocket::UnconnectedState);
        QTRY_VERIFY(d->balancaConectada());
        QVERIFY(d->escreverBalanca("\x05"));
        QTRY_COMPARE(mensagens.size(), 1);
        QCOMPARE(mensagens.at(0).at(0).toString(),
                 QString::fromLatin1(consultada.frame(12.345, true)));
        continua.sendRaw(quadro); // the scale left behind is not read
        QTest::qWait(200);
        QCOMPARE(mensagens.size(), 1);
        QCOMPARE(pedidosConsultada.size(), 1);
        QCOMPARE(pedidosContinua.size(), 1);

        escolher(itemDemo);
        QCOMPARE(d->ssClientBalanca.data(), primeiro.data());
        QTRY_VERIFY(d->balancaConectada());
        QVERIFY(d->escreverBalanca("\x05"));
        QTRY_COMPARE(pedidosContinua.size(), 2);
        QCOMPARE(pedidosConsultada.size(), 1);

        apontarBalanca(consultada.tcpPort());
        escolher(itemDemo);
        QCOMPARE(d->ssClientBalanca.data(), primeiro.data());
        QTRY_COMPARE(d->ssClientBalanca->peerPort(), consultada.tcpPort());
        QTRY_VERIFY(d->balancaConectada());
        QVERIFY(d->escreverBalanca("\x05"));
        QTRY_COMPARE(pedidosConsultada.size(), 2);
        QCOMPARE(pedidosContinua.size(), 2);
        QVERIFY(f->prompts().seen().isEmpty());
    }

    // The networked scale goes away mid-stream: reported once however many attempts fail, no
    // prompt, and its frames flow again once it listens on its port again, without anyone
    // acting. A dropped connection is a loss of its own. Closing the ports ends the attempts.
    void balancaEmRedePerdida()
    {
        ScaleSimulator sim;
        sim.setRate(20);
        QVERIFY(sim.listenTcp(QHostAddress::LocalHost, 0));
        const quint16 porta = sim.tcpPort();
        apontarBalanca(porta);
        QSignalSpy perdas(&*d, &DispositivosEstacao::balancaPerdida);
        QSignalSpy mensagens(&*d, &DispositivosEstacao::mensagemSocket);
        abrir();
        QTRY_VERIFY(mensagens.size() > 2);
        QCOMPARE(perdas.size(), 0);

        sim.shutdown();
        QTRY_COMPARE(perdas.size(), 1);
        QVERIFY(!d->balancaConectada());
        QVERIFY(!d->escreverBalanca("\x05"));
        QTest::qWait(3500); // an attempt, refused
        QCOMPARE(perdas.size(), 1);

        QVERIFY(sim.listenTcp(QHostAddress::LocalHost, porta));
        mensagens.clear();
        QTRY_VERIFY_WITH_TIMEOUT(mensagens.size() > 2, 8000);
        QVERIFY(d->balancaConectada());

        sim.dropConnections();
        QTRY_COMPARE(perdas.size(), 2);
        mensagens.clear();
        QTRY_VERIFY_WITH_TIMEOUT(mensagens.size() > 2, 8000);
        QCOMPARE(perdas.size(), 2);

        sim.shutdown();
        QTRY_COMPARE(perdas.size(), 3);
        d->fecharTudo();
        QVERIFY(sim.listenTcp(QHostAddress::LocalHost, porta));
        QTest::qWait(3500);
        QCOMPARE(sim.clientCount(), 0);
        QVERIFY(!d->balancaConectada());
        QVERIFY(f->prompts().seen().isEmpty());
    }

    // The serial scale's line closes under the station (its pseudo-terminal goes away): the loss
    // is reported once, the port closed, and the attempts to open it again say nothing.
    void balancaSerialPerdida()
    {
        ScaleSimulator sim;
        sim.setRate(20);
        const QString pty = sim.openPty();
        if (pty.isEmpty())
            QSKIP("no pseudo-terminal here");
        preparar({"UPDATE zeran_pcp.parametro_balanca_item SET padrao = 0"
                  " WHERE id_parametro_balanca = :E"});
        inserirSerial(9001, 1, pty);
        QSignalSpy perdas(&*d, &DispositivosEstacao::balancaPerdida);
        QSignalSpy pacotes(&*d, &DispositivosEstacao::pacoteBalanca);
        abrir();
        QVERIFY(d->balancaConectada());
        QTRY_VERIFY(pacotes.size() > 2);
        QVERIFY(d->escreverBalanca("\x05"));

        sim.shutdown();
        QTRY_COMPARE(perdas.size(), 1);
        QVERIFY(!d->ComPortBalanca->isOpen());
        QVERIFY(!d->balancaConectada());
        QVERIFY(!d->escreverBalanca("\x05"));
        QTest::qWait(3500);
        QCOMPARE(perdas.size(), 1);
        QVERIFY(f->prompts().seen().isEmpty());
    }

    // A serial scale on a pseudo-terminal: the component's 4800 7E2 where the parameters are
    // silent, framed messages with their delimiters; moving to the networked scale closes the
    // serial port, and back closes the socket.
    void balancaSerial_data()
    {
        QTest::addColumn<QVariant>("bitsSegundos");
        QTest::addColumn<QVariant>("bitsDados");
        QTest::addColumn<int>("taxa");
        QTest::addColumn<int>("dados");
        QTest::newRow("the component's defaults") << QVariant() << QVariant() << 4800 << 7;
        QTest::newRow("the item's settings") << QVariant(9600) << QVariant(8) << 9600 << 8;
    }
    void balancaSerial()
    {
        QFETCH(QVariant, bitsSegundos);
        QFETCH(QVariant, bitsDados);
        QFETCH(int, taxa);
        QFETCH(int, dados);
        ScaleSimulator sim;
        sim.setRate(0);
        const QString pty = sim.openPty();
        if (pty.isEmpty())
            QSKIP("no pseudo-terminal here");
        BalancaFalsa rede;
        QVERIFY(rede.ok());
        apontarBalanca(rede.porta());
        preparar({"UPDATE zeran_pcp.parametro_balanca_item SET padrao = 0"
                  " WHERE id_parametro_balanca = :E"});
        inserirSerial(9001, 1, pty);
        f->exec("UPDATE zeran_pcp.parametro_balanca_item SET bits_segundos = :B, bits_dados = :D"
                " WHERE id_parametro_balanca_item = 9001",
                {{"B", bitsSegundos}, {"D", bitsDados}});
        QSignalSpy pacotes(&*d, &DispositivosEstacao::pacoteBalanca);
        abrir();

        QVERIFY(d->ComPortBalanca);
        const QSqlRecord escolhida = f->estado.balancas.balanca();
        QCOMPARE(escolhida.value("id_parametro_balanca_item").toLongLong(), 9001);
        QCOMPARE(d->ComPortBalanca.data(), d->balancaDaLista(escolhida.value("indice").toInt()));
        QVERIFY(d->ComPortBalanca->isOpen());
        QCOMPARE(d->ComPortBalanca->baudRate(), taxa);
        QCOMPARE(int(d->ComPortBalanca->dataBits()), dados);
        QCOMPARE(f->estado.balancas.parametroPeriferico.id_parametro_balanca_item.toLongLong(),
                 9001);
        QCOMPARE(d->ComDataPacketBalanca.startString(), QString("\x02"));
        QCOMPARE(d->ComDataPacketBalanca.stopString(), QString("\x03"));
        QVERIFY(!d->ssClientBalanca);

        sim.sendRaw("lixo" + quadro);
        QTRY_COMPARE(pacotes.size(), 1);
        QCOMPARE(pacotes.at(0).at(0).toString(), QString::fromLatin1(quadro));

        QPointer<QSerialPort> serial = d->ComPortBalanca;
        f->estado.tela.cmbBalanca.valor = itemDemo;
        d->cmbBalancaClick();
        QCOMPARE(f->estado.balancas.atual, 1);
        QVERIFY(!serial->isOpen());
        QVERIFY(!d->ComPortBalanca);
        QTRY_COMPARE(rede.conectados(), 1);
        sim.sendRaw(quadro);
        QTest::qWait(200);
        QCOMPARE(pacotes.size(), 1); // the serial scale left is not read

        f->estado.tela.cmbBalanca.valor = 9001;
        d->cmbBalancaClick();
        QVERIFY(serial->isOpen());
        QTRY_COMPARE(rede.conectados(), 0);
        d->fecharTudo();
        QVERIFY(!serial->isOpen());
    }

    // The serial reader: opened only for a serial reader on a station with ports, 9600 8
    // data bits where the parameters are silent; a paused reader drops null characters.
    void leitorSerial_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("semPorta");
        QTest::addColumn<bool>("aberto");
        QTest::newRow("serial") << "S" << 0 << true;
        QTest::newRow("keyboard wedge") << "L" << 0 << false;
        QTest::newRow("station without serial ports") << "S" << 1 << false;
    }
    void leitorSerial()
    {
        QFETCH(QString, tipo);
        QFETCH(int, semPorta);
        QFETCH(bool, aberto);
        ScaleSimulator sim;
        sim.setRate(0);
        const QString pty = sim.openPty();
        if (pty.isEmpty())
            QSKIP("no pseudo-terminal here");
        f->exec("UPDATE zeran_pcp.parametro_balanca SET tipo_leitor = :T, porta_leitor = :P,"
                " string_inicio_leitor = '#', string_fim_leitor = :F,"
                " terminal_sem_porta_serial = :S WHERE id_parametro_balanca = :E",
                {{"T", tipo}, {"P", pty}, {"F", QString("\r")}, {"S", semPorta}, {"E", estacao}});
        d->carregarParametrizacao();
        d->abrirLeitorSerial();
        QCOMPARE(bool(d->ComPortLeitor) && d->ComPortLeitor->isOpen(), aberto);
        if (!aberto)
            return;
        QCOMPARE(d->ComPortLeitor->baudRate(), 9600);
        QCOMPARE(d->ComPortLeitor->dataBits(), QSerialPort::Data8);

        QSignalSpy codigos(&*d, &DispositivosEstacao::codigoLeitor);
        sim.sendRaw("#123\r");
        QTRY_COMPARE(codigos.size(), 1);
        QCOMPARE(codigos.at(0).at(0).toString(), QString("#123\r"));
        d->pausarLeitor();
        sim.sendRaw(QByteArray("#4\0", 3) + "5\r");
        QTRY_COMPARE(codigos.size(), 2);
        QCOMPARE(codigos.at(1).at(0).toString(), QString("#45\r"));
        // Resuming forgets what the paused reader left unfinished.
        sim.sendRaw(QByteArray("#9\0", 3));
        QTRY_COMPARE(d->DataPacketLeitor.pending(), 2);
        d->retomarLeitor();
        QCOMPARE(d->DataPacketLeitor.pending(), 0);
        sim.sendRaw(QByteArray("#6\0", 3) + "7\r");
        QTRY_COMPARE(codigos.size(), 3);
        QCOMPARE(codigos.at(2).at(0).toString(), QString("#6") + QChar(0) + QString("7\r"));

        d->fecharLeitor();
        QVERIFY(!d->ComPortLeitor->isOpen());
        d->abrirLeitorSerial();
        QVERIFY(d->ComPortLeitor->isOpen());
        d->fecharTudo();
        QVERIFY(!d->ComPortLeitor->isOpen());
    }
};

ZERAN_TEST_MAIN(TestDispositivosEstacao)
#include "tst_dispositivosestacao.moc"
