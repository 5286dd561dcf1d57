#include "production/estacao/dispositivosestacao.h"

#include "devices/rotinas.h"
#include "host/core/guard.h"
#include "host/core/sqlquery.h"

#include <QSerialPort>
#include <QTcpSocket>

namespace zeran {

namespace dispositivos::sql {

// The terminal's scale items with the port each one talks through, and the distinct ports
// numbered from 0. Both statements below start from this text, so an item's INDICE is always the
// position of its port object in the list. A serial port is named as the parameters name it
// (the item's, else the station's; COMn upper-cased, a path as it is), a networked scale by its
// address and TCP port.
#define ZERAN_PORTAS_BALANCA                                                                       \
    "WITH ITENS AS (\n"                                                                            \
    "SELECT PBI.ID_PARAMETRO_BALANCA_ITEM, PBI.DESCRICAO, PBI.PADRAO,\n"                           \
    "       coalesce(PBI.COMUNICACAO, '') AS COMUNICACAO,\n"                                       \
    "       CASE WHEN PBI.COMUNICACAO = 'I' THEN concat(trim(PBI.IP), ':', PBI.IP_PORTA)\n"        \
    "            WHEN trim(coalesce(PBI.PORTA, PB.PORTA)) ~* '^COM[0-9]+$'\n"                      \
    "                 THEN upper(trim(coalesce(PBI.PORTA, PB.PORTA)))\n"                           \
    "            ELSE nullif(trim(coalesce(PBI.PORTA, PB.PORTA)), '') END AS PORTA\n"              \
    "  FROM ZERAN_PCP.PARAMETRO_BALANCA_ITEM PBI\n"                                                \
    "  JOIN ZERAN_PCP.PARAMETRO_BALANCA PB\n"                                                      \
    "    ON PB.ID_PARAMETRO_BALANCA = PBI.ID_PARAMETRO_BALANCA\n"                                  \
    " WHERE PB.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"                                                 \
    "   AND PB.ESTACAO = :NOME_ESTACAO),\n"                                                        \
    "PORTAS AS (\n"                                                                                \
    "SELECT (row_number() OVER (ORDER BY G.PORTA NULLS LAST, G.COMUNICACAO))::integer - 1\n"       \
    "         AS INDICE,\n"                                                                        \
    "       G.PORTA, G.COMUNICACAO, G.ID_PARAMETRO_BALANCA_ITEM\n"                                 \
    "  FROM (SELECT PORTA, COMUNICACAO,\n"                                                         \
    "               min(ID_PARAMETRO_BALANCA_ITEM) AS ID_PARAMETRO_BALANCA_ITEM\n"                 \
    "          FROM ITENS GROUP BY PORTA, COMUNICACAO) G)\n"

// The default item first; a PADRAO left empty counts as default.
const char* const qryBalanca = ZERAN_PORTAS_BALANCA R"(SELECT I.ID_PARAMETRO_BALANCA_ITEM,
       I.DESCRICAO AS DESCRICAO_BALANCA, I.PORTA, I.COMUNICACAO, P.INDICE,
       coalesce(I.PADRAO, 1) AS PADRAO
  FROM ITENS I
  JOIN PORTAS P ON P.PORTA IS NOT DISTINCT FROM I.PORTA AND P.COMUNICACAO = I.COMUNICACAO
 ORDER BY coalesce(I.PADRAO, 1) DESC, I.ID_PARAMETRO_BALANCA_ITEM)";

const char* const criarListaBalancas = ZERAN_PORTAS_BALANCA R"(SELECT INDICE, PORTA,
       ID_PARAMETRO_BALANCA_ITEM, COMUNICACAO
  FROM PORTAS
 ORDER BY INDICE)";

#undef ZERAN_PORTAS_BALANCA

} // namespace dispositivos::sql

namespace {

const QString colunaItem = QStringLiteral("ID_PARAMETRO_BALANCA_ITEM");

// Between two attempts to get a lost scale back: long enough for a scale's indicator to let go
// of the previous connection, short enough for an operator waiting at the scale.
constexpr int intervaloReconexao = 3000;

// A message's start or stop character from its code; none for 0 (or a code no byte carries).
QString caracterDe(int codigo)
{
    return codigo > 0 && codigo < 256 ? QString(QChar(codigo)) : QString();
}

void configurarLinhaBalanca(QSerialPort& port, const TParametrizacaoPeriferico& p)
{
    if (!p.Parametrizado)
        return;
    port.setPortName(caminhoPorta(p.PortaComunicacao));
    aplicarConfiguracaoLinha(port, TipoLinha::Balanca, p.BitsSegundos, p.BitsDados, p.BitsParada,
                             p.Paridade, p.ControleFluxo);
}

} // namespace

DispositivosEstacao::DispositivosEstacao(Nucleo& nucleo, QObject* parent)
    : QObject(parent)
    , n(nucleo)
{
    // The scale's parser counts positions from the start character: it stays in the packet.
    ComDataPacketBalanca.setIncludeDelimiters(true);
    connect(&ComDataPacketBalanca, &Framer::packet, this, &DispositivosEstacao::pacoteBalanca);
    m_quadrosSocket.setIncludeDelimiters(true);
    connect(&m_quadrosSocket, &Framer::packet, this, &DispositivosEstacao::mensagemSocket);
    connect(&DataPacketLeitor, &Framer::packet, this, &DispositivosEstacao::codigoLeitor);
    m_reconexao.setInterval(intervaloReconexao);
    connectGuarded(&m_reconexao, &QTimer::timeout, this, [this] { tentarReconectar(); });
}

DispositivosEstacao::~DispositivosEstacao()
{
    fecharTudo();
}

// ------------------------------------------------------------------------------ the scale list

void DispositivosEstacao::abrirQryBalanca()
{
    Query q(n.db(), QString::fromUtf8(dispositivos::sql::qryBalanca));
    q.bind(QStringLiteral("CODIGO_EMPRESA"), n.codigoEmpresa());
    q.bind(QStringLiteral("NOME_ESTACAO"), n.contexto.NomeTerminal);
    q.exec();
    QList<QSqlRecord> linhas;
    QList<ItemLista> itens;
    while (q.next()) {
        const QSqlRecord r = q.record();
        linhas.append(r);
        itens.append(
            {r.value(colunaItem), r.value(QStringLiteral("DESCRICAO_BALANCA")).toString()});
    }
    EstadoBalancas& b = n.estado.balancas;
    b.qryBalanca = linhas;
    b.atual = linhas.isEmpty() ? -1 : 0;
    n.estado.tela.cmbBalanca.itens = itens;
    n.estado.tela.cmbBalanca.valor = linhas.isEmpty() ? QVariant() : itens.constFirst().chave;
}

void DispositivosEstacao::ajustarComboBalanca()
{
    const int modo = n.estado.formaEntrada();
    const bool mostrar = modo == feBalanca || modo == feLeitorBalanca;
    Tela& tela = n.estado.tela;
    tela.cmbBalanca.mostrar(mostrar);
    tela.lblBalanca.mostrar(mostrar);
    if (!mostrar)
        return;
    // Nothing to choose from one scale; the colour that says so is the window's.
    tela.cmbBalanca.habilitar(n.estado.balancas.qryBalanca.size() != 1);
    // The combo's click as the window runs it: the station's entry when it has one (so what the
    // station adds around its handlers runs here too), else the handler itself.
    if (n.cliques.cmbBalancaClick)
        n.cliques.cmbBalancaClick();
    else
        cmbBalancaClick();
}

void DispositivosEstacao::escolherLinha()
{
    EstadoBalancas& b = n.estado.balancas;
    Exibicao& combo = n.estado.tela.cmbBalanca;
    const QVariant chave = combo.valor;
    if (!chave.isNull()) {
        for (int i = 0; i < b.qryBalanca.size(); ++i) {
            if (b.qryBalanca[i].value(colunaItem).toLongLong() == chave.toLongLong()) {
                b.atual = i;
                return;
            }
        }
    }
    // A key no row has (or none): the row in force stays, and the combo shows it.
    if (b.atual < 0 || b.atual >= b.qryBalanca.size())
        b.atual = b.qryBalanca.isEmpty() ? -1 : 0;
    combo.valor = b.atual < 0 ? QVariant() : b.qryBalanca[b.atual].value(colunaItem);
}

qlonglong DispositivosEstacao::itemEscolhido() const
{
    // No row: item 0, the station's default, which still brings the station's own columns (the
    // reader among them) when it has no scale item at all.
    return n.estado.balancas.balanca().value(colunaItem).toLongLong();
}

void DispositivosEstacao::aplicarDelimitadores(const TParametrizacaoPeriferico& p)
{
    for (Framer* framer : {&ComDataPacketBalanca, &m_quadrosSocket}) {
        framer->setStartString(caracterDe(p.CaracterInicio));
        framer->setStopString(caracterDe(p.CaracterFim));
        framer->setIncludeDelimiters(true);
    }
}

void DispositivosEstacao::carregarParametrizacao()
{
    TParametrizacaoPeriferico p = carregarParametrizacaoPeriferico(
        n.db(), n.codigoEmpresa(), n.contexto.NomeTerminal, itemEscolhido());
    aplicarDelimitadores(p);
    n.estado.balancas.parametroPeriferico = std::move(p);
    emit balancaEscolhida();
}

QSerialPort* DispositivosEstacao::criarPortaBalanca(const TParametrizacaoPeriferico& p)
{
    auto* port = new QSerialPort(this);
    // The component's own settings: what the parameters leave unsaid stays at these.
    port->setBaudRate(4800);
    port->setDataBits(QSerialPort::Data7);
    port->setParity(QSerialPort::EvenParity);
    port->setStopBits(QSerialPort::TwoStop);
    port->setFlowControl(QSerialPort::NoFlowControl);
    configurarLinhaBalanca(*port, p);
    // A serial line that fails under the station (an adapter pulled out, a terminal closed) is a
    // lost scale when it is the chosen one. The port is closed at once: left open, a dead line
    // reports its failure again at every turn of the event loop. A line hung up reads as the end
    // of its data, which the port reports as a read error (a resource error only when the system
    // says so): both are the line gone.
    const QPointer<QSerialPort> origem(port);
    connectGuarded(port, &QSerialPort::errorOccurred, this,
                   [this, origem](QSerialPort::SerialPortError erro) {
                       const bool perdida =
                           erro == QSerialPort::ResourceError || erro == QSerialPort::ReadError;
                       if (!perdida || !origem || origem != m_vigiada)
                           return;
                       // Closing a dead line fails again (its settings cannot be restored):
                       // those failures are this loss, not another one. Nothing is flushed.
                       m_vigiada = nullptr;
                       origem->close();
                       m_vigiada = origem.data();
                       perderBalanca();
                   });
    return port;
}

QTcpSocket* DispositivosEstacao::criarSocketBalanca()
{
    auto* socket = new QTcpSocket(this);
    // Only the chosen scale's text is a reading; anything else is drained and dropped.
    const QPointer<QTcpSocket> origem(socket);
    connectGuarded(socket, &QIODevice::readyRead, this, [this, origem] {
        if (!origem)
            return;
        const QByteArray bytes = origem->readAll();
        if (origem == ssClientBalanca)
            m_quadrosSocket.feed(bytes);
    });
    // No message box for a socket: a scale that is not there (switched off at the opening, or
    // gone since) is the weight panel's indication and the silent attempts to get it back.
    connectGuarded(socket, &QAbstractSocket::connected, this, [this, origem] {
        if (origem && origem == m_vigiada)
            balancaDeVolta();
    });
    connectGuarded(socket, &QAbstractSocket::disconnected, this, [this, origem] {
        if (origem && origem == m_vigiada)
            perderBalanca();
    });
    connectGuarded(socket, &QAbstractSocket::errorOccurred, this, [this, origem] {
        if (origem && origem == m_vigiada && origem->state() != QAbstractSocket::ConnectedState)
            perderBalanca();
    });
    return socket;
}

void DispositivosEstacao::criarListaBalancas()
{
    if (m_listaCriada)
        return;
    Query q(n.db(), QString::fromUtf8(dispositivos::sql::criarListaBalancas));
    q.bind(QStringLiteral("CODIGO_EMPRESA"), n.codigoEmpresa());
    q.bind(QStringLiteral("NOME_ESTACAO"), n.contexto.NomeTerminal);
    q.exec();
    std::vector<QPointer<QObject>> lista;
    while (q.next()) {
        const int indice = q.value(QStringLiteral("INDICE")).toInt();
        const QString comunicacao = q.value(QStringLiteral("COMUNICACAO")).toString();
        // Each port's own item, for its settings only: the chosen scale's parameters stay.
        const TParametrizacaoPeriferico local = carregarParametrizacaoPeriferico(
            n.db(), n.codigoEmpresa(), n.contexto.NomeTerminal, q.value(colunaItem).toLongLong());
        QObject* objeto = nullptr;
        if (comunicacao == QLatin1String("S"))
            objeto = criarPortaBalanca(local);
        else if (comunicacao == QLatin1String("I"))
            objeto = criarSocketBalanca();
        if (objeto)
            objeto->setObjectName(q.value(QStringLiteral("PORTA")).toString());
        // An item of no known communication keeps its place empty, so the numbers still match.
        if (indice >= 0) {
            if (lista.size() <= size_t(indice))
                lista.resize(size_t(indice) + 1);
            lista[size_t(indice)] = objeto;
        }
    }
    FListaDeBalanca = std::move(lista);
    m_listaCriada = true;
    if (FListaDeBalanca.empty())
        n.avisos.atencao(tr("ATENÇÃO! Não existem balanças parametrizadas. Por favor verifique."));
}

bool DispositivosEstacao::escreverBalanca(const QByteArray& bytes)
{
    QIODevice* dispositivo = nullptr;
    if (ComPortBalanca && ComPortBalanca->isOpen())
        dispositivo = ComPortBalanca;
    else if (ssClientBalanca && ssClientBalanca->state() == QAbstractSocket::ConnectedState)
        dispositivo = ssClientBalanca;
    return dispositivo && dispositivo->write(bytes) == bytes.size();
}

bool DispositivosEstacao::balancaConectada() const
{
    return (ComPortBalanca && ComPortBalanca->isOpen()) ||
           (ssClientBalanca && ssClientBalanca->state() == QAbstractSocket::ConnectedState);
}

QObject* DispositivosEstacao::balancaDaLista(int indice) const
{
    return indice >= 0 && indice < quantidadeBalancas() ? FListaDeBalanca[size_t(indice)].data()
                                                        : nullptr;
}

// -------------------------------------------------------------------------- choosing and
// connecting

void DispositivosEstacao::cmbBalancaClick()
{
    escolherLinha();
    ComDataPacketBalanca.setDevice(nullptr);
    carregarParametrizacao();
    const TParametrizacaoPeriferico& p = n.estado.balancas.parametroPeriferico;
    if (p.TerminalSemPortaSerial == 0) {
        if (p.TipoRotinaBalanca == QLatin1String("G"))
            configurarBalancaGenerica();
        conectarBalanca();
    }
    exibirProtocolo();
}

void DispositivosEstacao::exibirProtocolo()
{
    // How a weight is taken depends on the scale's protocol, not on whether it has a port.
    Tela& tela = n.estado.tela;
    if (n.estado.balancas.prix()) {
        tela.lblAguardandoPesagem.mostrar(true);
        tela.CheckBox1.marcado = false;
        tela.CheckBox1.mostrar(false);
        // F5 or a click asks the scale for its weight: the button stays usable.
        tela.B_Confirma.habilitar(true);
    } else {
        // Whatever the user's rights, a continuous scale is not waited for.
        tela.lblAguardandoPesagem.mostrar(false);
        if (n.estado.ordem.direito("permitir_pesagem_desossa_aut")) {
            tela.CheckBox1.mostrar(true);
            tela.CheckBox1.marcado = true;
        }
    }
}

void DispositivosEstacao::conectarBalanca()
{
    TParametrizacaoPeriferico& p = n.estado.balancas.parametroPeriferico;
    const bool serial = p.balancaComunicacao == QLatin1String("S");
    const bool rede = p.balancaComunicacao == QLatin1String("I");
    if (!serial && !rede)
        return;
    // The list is the only place a scale's port comes from: a connection asked for before the
    // opening made it makes it now.
    criarListaBalancas();
    const QSqlRecord linha = n.estado.balancas.balanca();
    QObject* objeto =
        linha.isEmpty() ? nullptr : balancaDaLista(linha.value(QStringLiteral("INDICE")).toInt());
    // What is closed below is no longer the chosen scale: closing it is not losing it.
    if (objeto != m_vigiada)
        deixarDeVigiar();

    if (serial) {
        if (ssClientBalanca)
            fecharPorta(ssClientBalanca);
        ssClientBalanca = nullptr;
        m_alvoSocket.clear();
        auto* port = qobject_cast<QSerialPort*>(objeto);
        // The scale left behind lets go of its port: nothing reads it any more.
        if (ComPortBalanca && ComPortBalanca != port)
            fecharPorta(ComPortBalanca);
        ComPortBalanca = port;
        if (!port) {
            qCWarning(lcDevices) << "no serial port in the scale list for item" << itemEscolhido();
            return;
        }
        aplicarDelimitadores(p);
        ComDataPacketBalanca.setDevice(port);
        configurarLinhaBalanca(*port, p);
        p.id_parametro_balanca_item = linha.value(colunaItem).toLongLong();
        const bool aberta = abrirPortaBalanca(port, p);
        vigiar(port);
        // A port that would not open (an adapter unplugged) is a lost scale too: the panel says
        // so and the station keeps trying, silently, after the one warning.
        if (aberta)
            balancaDeVolta();
        else
            perderBalanca();
        // Looks for the scale elsewhere when the parameters ask for it; the port ends open where
        // it answered.
        detectarPortaSerial(n.db(), p, port);
        return;
    }

    if (ComPortBalanca)
        fecharPorta(ComPortBalanca);
    ComPortBalanca = nullptr;
    auto* socket = qobject_cast<QTcpSocket*>(objeto);
    if (ssClientBalanca != socket) {
        if (ssClientBalanca)
            fecharPorta(ssClientBalanca);
        m_alvoSocket.clear();
        m_quadrosSocket.clear();
    }
    ssClientBalanca = socket;
    if (!socket) {
        qCWarning(lcDevices) << "no socket in the scale list for item" << itemEscolhido();
        return;
    }
    // A socket stays on the scale it reached only while that is the chosen item's: a scale on
    // another address or port gets a connection of its own, or the station would weigh (and
    // send its requests to) a scale the combo does not show.
    const QString alvo = p.balancaIP.trimmed() + u':' + QString::number(p.balancaIpPorta);
    if (alvo != m_alvoSocket) {
        deixarDeVigiar();
        m_quadrosSocket.clear();
    } else if (socket->state() != QAbstractSocket::UnconnectedState) {
        vigiar(socket);
        return;
    }
    m_alvoSocket = alvo;
    // Connected in the background, and not checked: an absent scale neither holds up the
    // station nor warns here; the weight display shows it is missing.
    abrirPortaBalanca(socket, p);
    vigiar(socket);
}

// ------------------------------------------------------------------------------ a lost scale

void DispositivosEstacao::vigiar(QObject* dispositivo)
{
    if (dispositivo == m_vigiada)
        return;
    deixarDeVigiar();
    m_vigiada = dispositivo;
}

void DispositivosEstacao::deixarDeVigiar()
{
    m_vigiada = nullptr;
    m_perdida = false;
    m_reconexao.stop();
}

void DispositivosEstacao::perderBalanca()
{
    // Half a frame of the scale that went away must not be completed by the next one's bytes.
    ComDataPacketBalanca.clear();
    m_quadrosSocket.clear();
    if (!m_reconexao.isActive())
        m_reconexao.start();
    if (m_perdida)
        return;
    m_perdida = true;
    emit balancaPerdida();
}

void DispositivosEstacao::balancaDeVolta()
{
    const bool estavaPerdida = m_perdida;
    m_perdida = false;
    m_reconexao.stop();
    // A polled scale sends nothing until asked: its connection alone says it is back.
    if (estavaPerdida)
        emit balancaReconectada();
}

void DispositivosEstacao::tentarReconectar()
{
    const TParametrizacaoPeriferico& p = n.estado.balancas.parametroPeriferico;
    if (auto* port = qobject_cast<QSerialPort*>(m_vigiada.data())) {
        if (port->isOpen() || abrirPortaBalanca(port, p, true))
            balancaDeVolta();
    } else if (auto* socket = qobject_cast<QTcpSocket*>(m_vigiada.data())) {
        if (socket->state() == QAbstractSocket::ConnectedState)
            balancaDeVolta();
        else // an opening of its own: the one before, if still under way, is cancelled
            abrirPortaBalanca(socket, p, true);
    } else {
        m_reconexao.stop();
    }
}

void DispositivosEstacao::configurarBalancaGenerica()
{
    const TParametrizacaoPeriferico& p = n.estado.balancas.parametroPeriferico;
    objBalanca.PosicaoCaracterEstabilizacao = p.PosicoesInicioEstab;
    objBalanca.CaracterPesoEstavel = p.CaracterEstab;
    objBalanca.PosicaoInicioPeso = p.PosicoesInicioPeso;
    objBalanca.TamanhoPeso = p.TamanhoString;
    objBalanca.CasasDecimaisPeso = p.NumeroDecimais;
    objBalanca.UtilizaEstabilizacaoBalanca = p.UtilizaEstabilizacaoBalanca;
    objBalanca.QuantidadeVerificacoesPeso = p.QuantidadeVerificacaoPeso;
    objBalanca.UtilizaProtocoloPrt1 = p.protocoloBalancaPrix == 1;
}

// ---------------------------------------------------------------------------------- the reader

void DispositivosEstacao::abrirLeitorSerial()
{
    const TParametrizacaoPeriferico& p = n.estado.balancas.parametroPeriferico;
    if (p.TerminalSemPortaSerial != 0 || p.TipoLeitor != QLatin1String("S"))
        return;
    if (!ComPortLeitor) {
        ComPortLeitor = new QSerialPort(this);
        ComPortLeitor->setBaudRate(9600);
        ComPortLeitor->setDataBits(QSerialPort::Data8);
        ComPortLeitor->setParity(QSerialPort::NoParity);
        ComPortLeitor->setStopBits(QSerialPort::OneStop);
        ComPortLeitor->setFlowControl(QSerialPort::NoFlowControl);
    }
    DataPacketLeitor.setDiscardNull(false);
    abrirPortaLeitor(ComPortLeitor, &DataPacketLeitor, p);
}

void DispositivosEstacao::pausarLeitor()
{
    if (n.estado.balancas.parametroPeriferico.TipoLeitor == QLatin1String("S") && ComPortLeitor &&
        ComPortLeitor->isOpen())
        DataPacketLeitor.setDiscardNull(true);
}

void DispositivosEstacao::retomarLeitor()
{
    if (n.estado.balancas.parametroPeriferico.TipoLeitor == QLatin1String("S") && ComPortLeitor &&
        ComPortLeitor->isOpen()) {
        DataPacketLeitor.clearBuffers();
        DataPacketLeitor.setDiscardNull(false);
    }
}

void DispositivosEstacao::fecharLeitor()
{
    // Whatever the parameters say by now: a reader port that is open is this station's to close.
    if (ComPortLeitor)
        fecharPorta(ComPortLeitor);
    DataPacketLeitor.setDiscardNull(false);
}

// ---------------------------------------------------------------------------------- closing

void DispositivosEstacao::fecharTudo()
{
    deixarDeVigiar();
    m_alvoSocket.clear();
    m_quadrosSocket.clear();
    ComDataPacketBalanca.setDevice(nullptr);
    DataPacketLeitor.setDevice(nullptr);
    // Closing a port also ends its opening's pending steps: a delayed connection, a connection
    // check, a port detection.
    for (const QPointer<QObject>& objeto : FListaDeBalanca)
        if (objeto)
            fecharPorta(objeto);
    if (ComPortBalanca)
        fecharPorta(ComPortBalanca);
    if (ssClientBalanca)
        fecharPorta(ssClientBalanca);
    fecharLeitor();
}

} // namespace zeran
