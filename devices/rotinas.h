#pragma once
// The station's peripherals as the database describes them, and the routines that open, probe
// and close the scale's serial port or TCP socket and the reader's port.
//
// Port names: the database stores Windows-style names (COM1 …) or device paths. A COMn name is
// looked up in the [DISPOSITIVOS] section of PORT.INI (COM3=/dev/ttyUSB0); without an entry it is
// /dev/ttyS<n-1>; an LPTn name likewise, else /dev/usb/lp<n-1>. A name with a "/" is a path and is
// used as it is (never case-folded); any other name is looked for in /dev.
//
// Waits never freeze the window: the socket's 250 ms pause, the 2 × 300 ms connection check and
// the 31 × 4 ms samples of the port detection run as timer steps, in the same order and with the
// same durations, and report through a callback. Prompts go through the dialog seam.
//
// Every timed step belongs to the opening of the device it was asked in: fecharPorta, and so
// every abrirPorta…, cancels the steps still to come, callbacks included.

#include "devices/framer.h"
#include "devices/textos.h"

#include <QAbstractSocket>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>

class QSerialPort;
class QTcpSocket;

namespace zeran {

Q_DECLARE_LOGGING_CATEGORY(lcDevices)

enum TParidadePeriferico
{
    ppNenhum,
    ppPar,
    ppImpar,
    ppMarca,
    ppEspaco
};
enum TControleFluxo
{
    cfNenhum,
    cfHardware,
    cfSoftware
};

struct TParametrizacaoPeriferico
{
    bool Parametrizado = false;
    bool ArmazenaBuffer = false;
    QString Balanca;
    QString TipoRotinaBalanca;
    QString PortaComunicacao;
    int TempoEspera = 0;
    QString CaracterEstab;
    QString CaracterOsc;
    QString MascaraStringPeso;
    int UtilizaEstabilizacaoBalanca = 1;
    int UtilizaEstabilizacaoBalancao = 1;
    int TamanhoBuffer = 0;
    int TamanhoString = 0;
    int NumeroDecimais = 0;
    int CaracterInicio = 0;
    int CaracterFim = 0;
    int PosicoesInicioPeso = 0;
    int PosicoesInicioEstab = 0;
    int QuantidadeVerificacaoPeso = 0;
    double VariacaoVerificacaoPeso = 0;
    int BitsSegundos = 0;
    int BitsDados = 0;
    double BitsParada = 0;
    TParidadePeriferico Paridade = ppNenhum;
    TControleFluxo ControleFluxo = cfNenhum;
    int IntervaloPeso = 0;
    QString PortaComunicacaoLeitor;
    QString TipoLeitor;
    QString StringInicioLeitor;
    QString StringFimLeitor;
    int BitsSegundosLeitor = 0;
    int BitsDadosLeitor = 0;
    double BitsParadaLeitor = 0;
    TParidadePeriferico ParidadeLeitor = ppNenhum;
    TControleFluxo ControleFluxoLeitor = cfNenhum;
    int EnviarFeedBackLeitorSerial = 0;
    int FormaEnvioPeso = 0;
    int PosicaoInicioIndicadorPesagem = 0;
    int TamanhoIndicadorPesagem = 0;
    int AtivaLeitor2 = 0;
    QString PortaComunicacaoLeitor2;
    QString TipoLeitor2;
    QString StringInicioLeitor2;
    QString StringFimLeitor2;
    int BitsSegundosLeitor2 = 0;
    int BitsDadosLeitor2 = 0;
    double BitsParadaLeitor2 = 0;
    TParidadePeriferico ParidadeLeitor2 = ppNenhum;
    TControleFluxo ControleFluxoLeitor2 = cfNenhum;
    int EnviarFeedBackLeitorSerial2 = 0;
    QString PortaComunicacaoLeitorPH;
    QString TipoLeitorPH;
    int BitsSegundosLeitorPH = 0;
    int BitsDadosLeitorPH = 0;
    double BitsParadaLeitorPH = 0;
    TParidadePeriferico ParidadeLeitorPH = ppNenhum;
    TControleFluxo ControleFluxoLeitorPH = cfNenhum;
    int TerminalPossuiLeitorPH = 0;
    QString StringInicioLeitorPH;
    QString StringFimLeitorPH;
    int TamanhoMedicaoPH = 0;
    int PosicaoInicioMedicaoPH = 0;
    int NumeroDecimaisMedicaoPH = 0;
    bool UsaSpoolImpressaoEtiqueta = false;
    int TerminalSemPortaSerial = 0;
    int utilizaRFID = 0;
    bool EquipClasConfirmacaoAuto = false;
    QString EquipClasCarcIniStr;
    QString EquipClasCarcFimStr;
    QString EquipClasPortaComunicacao;
    int EquipClasBitsSegundos = 0;
    int EquipClasBitsDados = 0;
    double EquipClasBitsParada = 0;
    TParidadePeriferico EquipClasParidade = ppNenhum;
    TControleFluxo EquipClasControleFluxo = cfNenhum;
    qint16 PosicaoInicialToucinho = 0;
    qint16 TamanhoToucinho = 0;
    qint16 PosicaoInicialLombo = 0;
    qint16 TamanhoLombo = 0;
    qint16 PosicaoCarneMagra = 0;
    qint16 TamanhoCarneMagra = 0;
    qint16 ComandoLeituraPrix = 0;
    qint16 protocoloBalancaPrix = 0;
    qint16 trocarProdBalancaZerada = 0;
    qint16 protocoloCapturaPeso = 0;
    QString portaImpressora1;
    QString portaImpressora2;
    QString balancaComunicacao;
    QString balancaIP;
    qint32 balancaIpPorta = 0; // a TCP port does not fit a signed 16-bit field
    qint16 terminalDIF = 0;
    qint16 detectar_porta_serial = 0;
    QVariant id_parametro_balanca_item = 0;
    QVariant id_parametro_balanca = 0;
};

// Texts of the parity and flow-control columns (compared upper-cased, accents kept).
TParidadePeriferico paridadeDeTexto(const QString& text);
TControleFluxo controleFluxoDeTexto(const QString& text);

// Loads the station's peripherals; item 0 is the station's default scale. db is the shared
// session ("Data_Base").
TParametrizacaoPeriferico carregarParametrizacaoPeriferico(const QSqlDatabase& db,
                                                           qlonglong codigoEmpresa,
                                                           const QString& nomeEstacao,
                                                           qlonglong itemBalanca);
TParametrizacaoPeriferico carregarParametrizacaoPadrao(const QSqlDatabase& db,
                                                       qlonglong codigoEmpresa,
                                                       const QString& nomeEstacao);

// Port names as stored and as device paths.
QString nomePortaArmazenado(const QString& stored); // COMn upper-cased, anything else as it is
QString caminhoPorta(const QString& name);

// Line settings. The scale knows the rates 110 … 256000, a reader only 2400 … 38400; a rate out of
// the list, or data bits out of 5 … 8, leave the port's setting as it is.
enum class TipoLinha
{
    Balanca,
    Leitor
};
void aplicarConfiguracaoLinha(QSerialPort& port, TipoLinha tipo, int bitsSegundos, int bitsDados,
                              double bitsParada, TParidadePeriferico paridade,
                              TControleFluxo controleFluxo);
// After opening: logs where the line does not run as configured (1.5 stop bits do not exist on
// this platform's serial lines; a non-standard rate may not be taken). Returns the differences.
QStringList verificarConfiguracaoLinha(const QSerialPort& port, int bitsSegundos,
                                       double bitsParada);

// Result true when a serial port was opened. A socket is connected 250 ms later; its state is
// known through verificarConexaoBalanca. Anything else: warning, false. A silent opening (the
// attempts to get a lost scale back) warns of nothing and only logs.
bool abrirPortaBalanca(QObject* dispositivo, const TParametrizacaoPeriferico& p,
                       bool silenciosa = false);
bool abrirPortaLeitor(QObject* porta, Framer* framer, const TParametrizacaoPeriferico& p);
void fecharPorta(QObject* dispositivo);
bool portaSerialDisponivel(const QString& nome);
// Waits 300 ms, lets events run, waits 300 ms, then reports whether the socket is connected.
// When not, the socket is aborted (even while still connecting) and a warning names the address
// and, on a line of its own, the cause (textoFalhaConexao; still connecting is timed out).
// concluido is not called when the socket is destroyed, closed or opened again meanwhile.
void verificarConexaoBalanca(QTcpSocket* socket, std::function<void(bool)> concluido = {});
// The cause of a failed connection in the operator's words, in the active language: connection
// refused, host unreachable (also a name that does not resolve), timed out; empty for the rest.
QString textoFalhaConexao(QAbstractSocket::SocketError erro);
// PORT.INI keeps the scale's and the reader's line settings apart, each in the section named
// after its port component: [ComPortBalanca], [ComPortLeitor].
QString componentePorta(TipoLinha tipo);
void salvarConfiguracaoPorta(QSerialPort* porta, TipoLinha tipo, const QString& pasta,
                             const QString& arquivo);
// The counterpart of salvarConfiguracaoPorta: false when the file holds no port for tipo. A file
// of the old shared layout (Porta=, BaudRate= … under [PORTA]) still serves a port that has no
// section yet; the bare line of [PORTA] (the label printer's upload port) is never taken.
bool carregarConfiguracaoPorta(QSerialPort* porta, TipoLinha tipo, const QString& pasta,
                               const QString& arquivo);

// Closes the port, opens it as nome and samples it up to 31 times 4 ms apart; the first non-empty
// read (up to 1024 bytes, Latin-1) is the result, empty when nothing came or the port failed.
// While sampling, the port's signals are blocked. False, and concluido is never called, when the
// port is being sampled already.
bool lerAmostraPorta(QSerialPort* porta, const QString& nome,
                     std::function<void(const QString&)> concluido);
// When p asks for it, looks for the scale on its port and then on COM1 … COM20; a scale found on
// another port is recorded for the next load. The port is left open on the port that answered.
// concluido gets the stored name of that port, empty when none answered. False, and concluido is
// never called, while another detection runs (on any port). Closing the port cancels the
// detection: it records nothing and does not report.
bool detectarPortaSerial(const QSqlDatabase& db, const TParametrizacaoPeriferico& p,
                         QSerialPort* porta, std::function<void(const QString&)> concluido = {});
void gravarPortaSerialBalanca(const QSqlDatabase& db, const TParametrizacaoPeriferico& p,
                              const QString& porta);

// The per-user folder of the library's settings files (owner-only).
QString diretorioTrabalho();

QString tituloAdvertencia(); // ".:: Advertência ::." in the active language
QString textoPortaIndisponivel(const QString& nome);

} // namespace zeran
