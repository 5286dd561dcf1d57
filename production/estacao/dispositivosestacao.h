#pragma once
// The station's devices: the scale ports or socket of this terminal (FListaDeBalanca) with the
// scale's framer, and the reader's serial port with its own. cmbBalancaClick: cmbBalanca, and
// ajustarComboBalanca at the opening and at every mode change. abrirLeitorSerial: the opening and
// the mode changes. fecharLeitor: FormClose. fecharTudo: FormDestroy and the destructor.
//
// Readings are not interpreted here: framed messages leave as signals, for the weight and the
// label reading to take.
//
// FListaDeBalanca holds one port object per distinct port of the terminal's scale items (a serial
// port for communication "S", a socket for "I"); qryBalanca's INDICE is its position there. The
// chosen item's object is ComPortBalanca or ssClientBalanca; the other one is closed and null.
// The socket's text goes through a framer of its own with the scale's start and stop characters,
// since a network stream cuts and joins frames anywhere. The reader's port feeds DataPacketLeitor,
// which drops null characters while the reader is paused.
//
// The chosen scale is watched: its socket's disconnection or failed connection, or its serial
// port's failure, is a lost scale (balancaPerdida, once per loss), and a silent opening is tried
// every few seconds until it answers again, another scale is chosen or the ports are closed.

#include "devices/framer.h"
#include "devices/tbalanca.h"
#include "production/estacao/nucleo.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <vector>

class QSerialPort;
class QTcpSocket;

namespace zeran {

namespace dispositivos::sql {
extern const char* const qryBalanca;
extern const char* const criarListaBalancas;
} // namespace dispositivos::sql

class DispositivosEstacao : public QObject
{
    Q_OBJECT
public:
    explicit DispositivosEstacao(Nucleo& nucleo, QObject* parent = nullptr);
    ~DispositivosEstacao() override;

    // The opening, in this order (the scale list first, see the .cpp).
    void abrirQryBalanca(); // qryBalanca into the state; cmbBalanca on its first row
    void ajustarComboBalanca();
    void carregarParametrizacao(); // parametroPeriferico of the chosen item; framer delimiters
    void abrirLeitorSerial();
    void criarListaBalancas();
    void cmbBalancaClick();
    void conectarBalanca();
    void configurarBalancaGenerica();
    // The chosen scale's way of weighing on screen: a polled scale shows "Aguardando Pesagem ..."
    // and offers no automatic confirmation.
    void exibirProtocolo();

    void fecharLeitor(); // the reader port, when TipoLeitor is "S"
    void fecharTudo();   // every port and socket; pending timed steps cancelled
    void pausarLeitor(); // null characters the serial reader sends are dropped
    void retomarLeitor();

    // Writes to whichever device the chosen scale uses (the polled scale's request); false when
    // it has none open or connected.
    bool escreverBalanca(const QByteArray& bytes);
    // The chosen scale is connected (socket) or open (serial port).
    bool balancaConectada() const;

    QObject* balancaDaLista(int indice) const;
    int quantidadeBalancas() const { return static_cast<int>(FListaDeBalanca.size()); }

    TBalanca objBalanca;
    Framer ComDataPacketBalanca;
    Framer DataPacketLeitor;
    QPointer<QSerialPort> ComPortBalanca; // the chosen serial scale's port (one of the list)
    QPointer<QTcpSocket> ssClientBalanca;
    QPointer<QSerialPort> ComPortLeitor;

signals:
    void pacoteBalanca(const QString& mensagem); // a framed serial scale message
    // Text received from the scale socket: framed by the scale's start and stop characters when
    // it has them, else each read's text.
    void mensagemSocket(const QString& texto);
    // The chosen scale's socket disconnected or its serial port failed. The devices try to
    // connect it again every few seconds, silently, until its messages flow.
    void balancaPerdida();
    // The chosen scale answers again after a loss (connected or opened).
    void balancaReconectada();
    // The parameters of a (possibly other) scale were loaded: what the last one sent is stale.
    void balancaEscolhida();
    void codigoLeitor(const QString& codigo); // a framed reader message

private:
    void escolherLinha(); // cmbBalanca's key to qryBalanca's row
    qlonglong itemEscolhido() const;
    void aplicarDelimitadores(const TParametrizacaoPeriferico& p);
    QSerialPort* criarPortaBalanca(const TParametrizacaoPeriferico& p);
    QTcpSocket* criarSocketBalanca();
    // The chosen scale's device, whose loss counts from now on; another device starts afresh.
    void vigiar(QObject* dispositivo);
    void deixarDeVigiar();
    void perderBalanca();
    void balancaDeVolta();
    void tentarReconectar();

    Nucleo& n;
    std::vector<QPointer<QObject>> FListaDeBalanca;
    bool m_listaCriada = false;
    Framer m_quadrosSocket;
    // host:port the chosen socket was last asked to connect to.
    QString m_alvoSocket;
    QPointer<QObject> m_vigiada;
    bool m_perdida = false;
    QTimer m_reconexao;
};

} // namespace zeran
