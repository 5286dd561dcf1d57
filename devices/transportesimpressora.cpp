/*
 * Sends one printer job over one of three transports, each bounded by deadlines taken from
 * TemposImpressora and ending in a ResultadoEnvio built by falhou or enviado. A raw TCP job
 * connects, resolving a name through resolverComPrazo if needed, writes with polling, optionally
 * appends a status query, half-closes, and reads until the answer is complete or the printer
 * closes. A device job opens a character device, sets up a serial line from the
 * impressora_linha_serial setting when it is a terminal, writes, and waits for the line to drain.
 * A CUPS job streams the bytes to a queue or prints a spool file raw. Lookups abandoned at a
 * deadline are shared in a global list under a mutex and reaped by later lookups.
 */
#include "devices/transportesimpressora.h"

#include "devices/ajustes.h"
#include "devices/rotinas.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <cups/cups.h>
#include <fcntl.h>
#include <mutex>
#include <netdb.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace zeran::impressao {

namespace {

struct Texto
{
    Q_DECLARE_TR_FUNCTIONS(ImpressoraCanal)
};

QString erroSistema(int erro)
{
    return QString::fromLocal8Bit(std::strerror(erro));
}

ResultadoEnvio falhou(FaseEnvio fase, const QString& causa, int codigo = 0)
{
    ResultadoEnvio r;
    r.estado = EstadoEnvio::Falhou;
    r.fase = fase;
    r.causa = causa;
    r.codigoErro = codigo;
    // Failing to reach or open the destination marks the port as refused, while later phases do
    // not.
    r.portaRecusada = fase == FaseEnvio::Porta || fase == FaseEnvio::Abertura;
    return r;
}

ResultadoEnvio enviado()
{
    ResultadoEnvio r;
    r.estado = EstadoEnvio::Enviado;
    return r;
}

// A file descriptor closed on every way out.
class Descritor
{
public:
    // Takes ownership of fd; -1 means nothing is held.
    explicit Descritor(int fd = -1)
        : m_fd(fd)
    {}
    ~Descritor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descritor(const Descritor&) = delete;
    Descritor& operator=(const Descritor&) = delete;
    int get() const { return m_fd; }
    // Closes the descriptor currently held, if any, before adopting the new one.
    void reset(int fd)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

// Waits for events on fd until the deadline: >0 ready, 0 timed out, <0 error (errno).
int aguardar(int fd, short eventos, const QDeadlineTimer& prazo)
{
    for (;;) {
        // Rebuilt on each pass, because poll overwrites revents.
        pollfd p{fd, eventos, 0};
        const qint64 restante = prazo.remainingTime();
        // The time left is taken again after each EINTR so the total wait stays inside the
        // deadline. A negative remaining time polls with a zero timeout, and a long one is clamped
        // to int milliseconds.
        const int r = ::poll(&p, 1, restante < 0 ? 0 : int(std::min<qint64>(restante, INT32_MAX)));
        if (r < 0 && errno == EINTR)
            continue;
        return r;
    }
}

// Result of escrever: bytes written before it stopped, plus why it stopped.
struct Escrita
{
    qint64 escritos = 0;
    // Zero with expirou false means every byte went out.
    int erro = 0; // errno of the failure
    bool expirou = false;
    bool ok() const { return erro == 0 && !expirou; }
};

// Writes every byte to a non-blocking descriptor, polled, within the deadline.
Escrita escrever(int fd, const char* dados, qint64 tamanho, const QDeadlineTimer& prazo,
                 bool socket)
{
    Escrita e;
    while (e.escritos < tamanho) {
        // Writes at most 64 KiB per call: a 150000-byte job goes out as 65536, 65536, then 18928
        // bytes when nothing is partial.
        const size_t parte = size_t(std::min<qint64>(tamanho - e.escritos, 64 * 1024));
        // MSG_NOSIGNAL makes a peer that has closed yield EPIPE instead of raising SIGPIPE in the
        // process.
        const ssize_t n = socket ? ::send(fd, dados + e.escritos, parte, MSG_NOSIGNAL)
                                 : ::write(fd, dados + e.escritos, parte);
        if (n > 0) {
            e.escritos += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // EAGAIN and a zero-byte write both fall through to poll until the descriptor is writable
        // again.
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            e.erro = errno;
            return e;
        }
        // All chunks share one deadline, so slow progress on many chunks still ends at the same
        // time.
        const int pronto = aguardar(fd, POLLOUT, prazo);
        if (pronto == 0) {
            e.expirou = true;
            return e;
        }
        if (pronto < 0) {
            e.erro = errno;
            return e;
        }
    }
    return e;
}

// Builds the cause text: a timeout reports progress and the time allowed, and an error reports
// strerror with progress, for example "Broken pipe after 4096 of 10000 bytes".
QString textoEscrita(const Escrita& e, qint64 tamanho, qint64 prazoMs)
{
    if (e.expirou)
        return QStringLiteral("%1 of %2 bytes written in %3 ms")
            .arg(e.escritos)
            .arg(tamanho)
            .arg(prazoMs);
    return QStringLiteral("%1 after %2 of %3 bytes")
        .arg(erroSistema(e.erro))
        .arg(e.escritos)
        .arg(tamanho);
}

// --------------------------------------------------------------------------------------- TCP

// A name lookup glibc's own threads carry out. It stays allocated until they are done with it,
// even when its caller gave up, and code of this library never runs on those threads, so a
// lookup left behind touches neither freed memory nor unloaded code.
struct Consulta
{
    // Own copies of the strings, because gaicb points into them while the lookup runs.
    QByteArray host;
    QByteArray servico;
    addrinfo dicas{};
    // The request glibc fills in; ar_result is freed only after gai_error no longer reports
    // EAI_INPROGRESS.
    gaicb pedido{};
};

std::mutex g_abandonadasMutex;
// Never destroyed: a lookup still running when the library unloads is leaked, not freed.
std::vector<Consulta*>* const g_abandonadas = new std::vector<Consulta*>;

// Frees each abandoned lookup that has finished, including its addresses, and keeps the ones still
// running for a later call.
void recolherAbandonadas()
{
    std::lock_guard trava(g_abandonadasMutex);
    std::erase_if(*g_abandonadas, [](Consulta* c) {
        if (::gai_error(&c->pedido) == EAI_INPROGRESS)
            return false;
        if (c->pedido.ar_result)
            ::freeaddrinfo(c->pedido.ar_result);
        delete c;
        return true;
    });
}

// Connects within the deadline to any address of the host.
int conectar(const Destino& d, const QDeadlineTimer& prazo, QString& causa, int& codigo)
{
    // AF_UNSPEC lets the lookup return IPv4 and IPv6 addresses, which are tried in the order
    // given.
    addrinfo dicas{};
    dicas.ai_family = AF_UNSPEC;
    dicas.ai_socktype = SOCK_STREAM;
    addrinfo* enderecos = nullptr;
    const QByteArray host = d.host.toUtf8();
    const QByteArray servico = QByteArray::number(d.portaTcp);
    // Literal addresses need no resolver.
    dicas.ai_flags = AI_NUMERICHOST;
    int r = ::getaddrinfo(host.constData(), servico.constData(), &dicas, &enderecos);
    if (r == EAI_NONAME) {
        // A name waits on the system's resolver, which can take far longer than the connect
        // timeout with a dead name server: the lookup is left behind at the deadline.
        dicas.ai_flags = 0;
        bool expirou = false;
        r = resolverComPrazo(host, servico, dicas, prazo, &enderecos, expirou);
        if (expirou) {
            causa = QStringLiteral("%1 did not resolve within the connect timeout").arg(d.host);
            codigo = ETIMEDOUT;
            return -1;
        }
    }
    // Covers both a failed numeric parse that was not EAI_NONAME and a resolver failure; codigo is
    // then the getaddrinfo code, not an errno.
    if (r != 0) {
        causa = QStringLiteral("%1: %2").arg(d.host, QString::fromLocal8Bit(::gai_strerror(r)));
        codigo = r;
        return -1;
    }
    // When every address fails, -1 is returned with causa and codigo from the last failure.
    int fd = -1;
    for (addrinfo* a = enderecos; a; a = a->ai_next) {
        // Non-blocking so connect returns EINPROGRESS and the wait can be bounded by poll.
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            codigo = errno;
            causa = erroSistema(codigo);
            continue;
        }
        int erro = 0;
        if (::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            erro = errno;
            if (erro == EINPROGRESS) {
                const int pronto = aguardar(fd, POLLOUT, prazo);
                if (pronto == 0) {
                    erro = ETIMEDOUT;
                } else if (pronto < 0) {
                    erro = errno;
                } else {
                    // Once the socket is writable, SO_ERROR gives the outcome of the connect: 0
                    // means connected.
                    socklen_t tamanho = sizeof erro;
                    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &erro, &tamanho) != 0)
                        erro = errno;
                }
            }
        }
        if (erro == 0)
            break;
        codigo = erro;
        causa = QStringLiteral("connecting to %1:%2: %3")
                    .arg(d.host)
                    .arg(d.portaTcp)
                    .arg(erroSistema(erro));
        ::close(fd);
        fd = -1;
        // One deadline covers all addresses; a later address is not tried once it has passed.
        if (prazo.hasExpired())
            break;
    }
    ::freeaddrinfo(enderecos);
    return fd;
}

// A status answer is three strings, each STX … ETX CR LF.
bool respostaCompleta(const QByteArray& resposta)
{
    // Counts ETX bytes only: an answer is complete once three have arrived, in any number of
    // reads.
    return resposta.count('\x03') >= 3;
}

} // namespace

// Runs the lookup asynchronously so the wait can stop at the deadline instead of blocking in
// getaddrinfo.
int resolverComPrazo(const QByteArray& host, const QByteArray& servico, const addrinfo& dicas,
                     const QDeadlineTimer& prazo, addrinfo** enderecos, bool& expirou)
{
    *enderecos = nullptr;
    expirou = false;
    // Frees lookups abandoned earlier before starting a new one, so the list only grows while
    // lookups stay stuck.
    recolherAbandonadas();
    auto* c = new Consulta;
    c->host = host;
    c->servico = servico;
    c->dicas = dicas;
    c->pedido.ar_name = c->host.constData();
    c->pedido.ar_service = c->servico.constData();
    c->pedido.ar_request = &c->dicas;
    gaicb* lista[] = {&c->pedido};
    // A non-zero code means the request was never queued, so c can be freed at once.
    int r = ::getaddrinfo_a(GAI_NOWAIT, lista, 1, nullptr);
    if (r != 0) {
        delete c;
        return r;
    }
    while ((r = ::gai_error(&c->pedido)) == EAI_INPROGRESS) {
        // gai_suspend may wake early or by signal; the loop asks gai_error again and rewaits with
        // what is left.
        const qint64 restante = std::max<qint64>(prazo.remainingTime(), 0);
        if (restante == 0)
            break;
        // Milliseconds to timespec: 2500 ms becomes 2 s and 500000000 ns.
        const timespec espera{time_t(restante / 1000), long(restante % 1000) * 1000000L};
        ::gai_suspend(lista, 1, &espera);
    }
    if (r == EAI_INPROGRESS) {
        const int cancelada = ::gai_cancel(&c->pedido);
        // Still running and not cancelable: c now belongs to the abandoned list and must not be
        // touched here.
        if (cancelada == EAI_NOTCANCELED) {
            std::lock_guard trava(g_abandonadasMutex);
            g_abandonadas->push_back(c);
            expirou = true;
            return EAI_AGAIN;
        }
        // EAI_ALLDONE means the lookup finished during the cancel, so its real result is read. A
        // canceled lookup counts as an expired one with EAI_AGAIN.
        r = cancelada == EAI_ALLDONE ? ::gai_error(&c->pedido) : EAI_AGAIN;
        expirou = r == EAI_AGAIN;
    }
    *enderecos = r == 0 ? c->pedido.ar_result : nullptr;
    // On failure any partial result is freed here, because the caller receives no pointer to free.
    if (r != 0 && c->pedido.ar_result)
        ::freeaddrinfo(c->pedido.ar_result);
    delete c;
    return r;
}

// Splits the reply into the strings between STX and ETX and reads comma-separated flags. Field 1
// and field 2 of the first string and field 2 of the second count as set only when they trim to
// "1". For example, a first string "030,1,0" yields the warning with "sem etiquetas".
QString avisoStatusZebra(const QByteArray& resposta)
{
    QList<QByteArray> linhas;
    qsizetype de = 0;
    while ((de = resposta.indexOf('\x02', de)) >= 0) {
        const qsizetype ate = resposta.indexOf('\x03', de);
        if (ate < 0)
            break;
        linhas.append(resposta.mid(de + 1, ate - de - 1));
        de = ate + 1;
    }
    // With fewer than two strings, no flag can be read, so no warning is given.
    if (linhas.size() < 2)
        return {};
    const QList<QByteArray> um = linhas[0].split(',');
    const QList<QByteArray> dois = linhas[1].split(',');
    auto ligado = [](const QList<QByteArray>& campos, int i) {
        return campos.size() > i && campos[i].trimmed() == "1";
    };
    QStringList problemas;
    if (ligado(um, 1))
        problemas.append(Texto::tr("sem etiquetas"));
    if (ligado(um, 2))
        problemas.append(Texto::tr("em pausa"));
    if (ligado(dois, 2))
        problemas.append(Texto::tr("com a cabeça aberta"));
    if (problemas.isEmpty())
        return {};
    return Texto::tr("A impressora está %1: a etiqueta aguarda na impressora e não deve ser "
                     "impressa de novo.")
        .arg(problemas.join(QStringLiteral(", ")));
}

ResultadoEnvio enviarTcp(const Destino& d, const QByteArray& dados, const TemposImpressora& t,
                         MemoriaTcp& memoria)
{
    QString causa;
    int codigo = 0;
    // The connect deadline counts from here, separately from the write deadline below.
    Descritor fd(conectar(d, QDeadlineTimer(t.conexaoMs), causa, codigo));
    if (fd.get() < 0)
        return falhou(FaseEnvio::Abertura, causa, codigo);

    // One deadline covers both the job and the status query written after it.
    const int prazoEscrita = t.escritaPara(dados.size());
    const QDeadlineTimer prazo(prazoEscrita);
    const Escrita e = escrever(fd.get(), dados.constData(), dados.size(), prazo, true);
    if (!e.ok())
        return falhou(FaseEnvio::Escrita, textoEscrita(e, dados.size(), prazoEscrita), e.erro);
    // The status query prints nothing; its answer proves that every byte before it was read.
    const bool perguntar = !memoria.semStatus;
    if (perguntar) {
        static const char consulta[] = "~HS";
        // Three bytes: the query is sent without its terminating NUL.
        const Escrita c = escrever(fd.get(), consulta, 3, prazo, true);
        if (!c.ok())
            return falhou(FaseEnvio::Escrita, textoEscrita(c, 3, prazoEscrita), c.erro);
    }
    ::shutdown(fd.get(), SHUT_WR);

    QByteArray resposta;
    const QDeadlineTimer prazoStatus(t.statusMs);
    char buffer[4096];
    for (;;) {
        // A timeout here leaves the job Incerto: every byte was written, but delivery is not
        // confirmed.
        const int pronto = aguardar(fd.get(), POLLIN, prazoStatus);
        if (pronto == 0) {
            ResultadoEnvio r;
            r.estado = EstadoEnvio::Incerto;
            r.fase = FaseEnvio::Confirmacao;
            r.causa = perguntar ? QStringLiteral("all %1 bytes written; neither a status answer "
                                                 "nor the printer's close within %2 ms")
                                      .arg(dados.size())
                                      .arg(t.statusMs)
                                : QStringLiteral("all %1 bytes written; the printer did not "
                                                 "close within %2 ms")
                                      .arg(dados.size())
                                      .arg(t.statusMs);
            return r;
        }
        // When poll fails, n is -1 and errno is poll's, so it goes down the same error path as a
        // failed recv.
        const ssize_t n = pronto < 0 ? -1 : ::recv(fd.get(), buffer, sizeof buffer, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n < 0) {
            const int erro = errno;
            return falhou(
                FaseEnvio::Confirmacao,
                QStringLiteral("%1 before the printer confirmed the job").arg(erroSistema(erro)),
                erro);
        }
        // A close without any status bytes after a query is remembered, so later jobs to this
        // printer skip the query. A close with partial bytes still counts as sent.
        if (n == 0) {
            if (perguntar && resposta.isEmpty()) {
                memoria.semStatus = true;
                qCInfo(lcDevices).noquote()
                    << "printer" << d.host << d.portaTcp
                    << "does not answer the status query: only its close confirms a job";
            }
            return enviado();
        }
        // Without a query, any bytes are read and dropped until the printer closes.
        if (!perguntar)
            continue;
        resposta.append(buffer, n);
        if (respostaCompleta(resposta)) {
            ResultadoEnvio r = enviado();
            r.aviso = avisoStatusZebra(resposta);
            return r;
        }
    }
}

// ----------------------------------------------------------------------------------- devices

namespace {

// Serial line settings; the defaults are 9600 8N1 with no flow control.
struct Linha
{
    int velocidade = 9600;
    int bits = 8;
    char paridade = 'N';
    int parada = 1;
    bool rtscts = false;
    bool xonxoff = false;
};

// Parses the setting as speed, frame and optional flow control, for example "19200 7E2 rtscts"
// gives 19200 baud, 7 bits, even parity, 2 stop bits and RTS/CTS. An empty setting or a malformed
// one leaves the defaults.
Linha lerLinha()
{
    Linha l;
    const QString texto = lerAjusteTexto(QStringLiteral("impressora_linha_serial"));
    if (texto.isEmpty())
        return l;
    const QStringList partes = texto.split(u' ', Qt::SkipEmptyParts);
    bool ok = false;
    const int v = partes.value(0).toInt(&ok);
    const QString quadro = partes.value(1).toUpper();
    // The frame must be three characters: bits 5 to 8, parity N, E or O, and stop bits 1 or 2;
    // otherwise everything falls back, including a valid speed.
    if (!ok || quadro.size() != 3 || quadro[0] < u'5' || quadro[0] > u'8' ||
        !QStringLiteral("NEO").contains(quadro[1]) || (quadro[2] != u'1' && quadro[2] != u'2')) {
        qCWarning(lcDevices).noquote()
            << "impressora_linha_serial is not like \"9600 8N1\": using 9600 8N1";
        return l;
    }
    l.velocidade = v;
    l.bits = quadro[0].digitValue();
    l.paridade = char(quadro[1].unicode());
    l.parada = quadro[2].digitValue();
    // A third word other than "rtscts" or "xonxoff" means no flow control.
    const QString fluxo = partes.value(2).toLower();
    l.rtscts = fluxo == QLatin1String("rtscts");
    l.xonxoff = fluxo == QLatin1String("xonxoff");
    return l;
}

// Maps a baud rate to its termios constant; 0 means the rate is not listed, and the caller then
// uses 9600.
speed_t velocidade(int v)
{
    switch (v) {
    case 1200:
        return B1200;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    case 230400:
        return B230400;
    default:
        return 0;
    }
}

// Raw: no CR added to LF (onlcr), no echo, every byte as it is.
bool prepararTerminal(int fd, const Linha& l, QString& causa)
{
    termios t{};
    if (::tcgetattr(fd, &t) != 0) {
        causa = QStringLiteral("tcgetattr: ") + erroSistema(errno);
        return false;
    }
    ::cfmakeraw(&t);
    speed_t s = velocidade(l.velocidade);
    if (s == 0) {
        qCWarning(lcDevices) << "serial speed" << l.velocidade << "not known: using 9600";
        s = B9600;
    }
    ::cfsetispeed(&t, s);
    ::cfsetospeed(&t, s);
    // The size, parity, stop and hardware flow bits are cleared first so only the configured ones
    // remain set.
    t.c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    t.c_cflag |= tcflag_t(l.bits == 5 ? CS5 : l.bits == 6 ? CS6 : l.bits == 7 ? CS7 : CS8);
    if (l.paridade != 'N')
        t.c_cflag |= PARENB;
    if (l.paridade == 'O')
        t.c_cflag |= PARODD;
    if (l.parada == 2)
        t.c_cflag |= CSTOPB;
    if (l.rtscts)
        t.c_cflag |= CRTSCTS;
    if (l.xonxoff)
        t.c_iflag |= IXON;
    // CLOCAL ignores the modem control lines, so a write does not depend on carrier detect.
    t.c_cflag |= CLOCAL;
    if (::tcsetattr(fd, TCSANOW, &t) != 0) {
        causa = QStringLiteral("tcsetattr: ") + erroSistema(errno);
        return false;
    }
    return true;
}

// A serial line takes about ten bit times a byte, and a label of graphics takes long.
qint64 tempoLinha(qint64 bytes, const Linha& l)
{
    // Ten bit times per byte with a 50% margin, in ms: 9600 bytes at 9600 baud gives
    // 9600*10*1000*3/2/9600 = 15000 ms. A speed of 0 is treated as 1.
    return bytes * 10 * 1000 * 3 / 2 / std::max(l.velocidade, 1);
}

// Waits for the line to send what the driver holds; false when it did not within the deadline.
bool esvaziar(int fd, const QDeadlineTimer& prazo)
{
    for (;;) {
        int pendentes = 0;
        // TIOCOUTQ gives the bytes still queued in the driver; an ioctl failure counts as drained.
        if (::ioctl(fd, TIOCOUTQ, &pendentes) != 0 || pendentes <= 0)
            return true;
        if (prazo.hasExpired())
            return false;
        // Polls every 10 ms, so the deadline may be passed by up to one interval.
        QThread::msleep(10);
    }
}

} // namespace

// Adds the serial transfer time at the configured speed to the generic write time for the given
// size.
qint64 prazoEscritaDispositivo(qint64 bytes, const TemposImpressora& t)
{
    return t.escritaPara(bytes) + tempoLinha(bytes, lerLinha());
}

ResultadoEnvio enviarDispositivo(const Destino& d, const QByteArray& dados,
                                 const TemposImpressora& t)
{
    const QByteArray caminho = QFile::encodeName(d.caminho);
    Descritor fd(
        ::open(caminho.constData(), O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        const int erro = errno;
        return falhou(FaseEnvio::Abertura,
                      QStringLiteral("%1: %2").arg(d.caminho, erroSistema(erro)), erro);
    }
    struct stat info
    {};
    // Regular files and other non-character paths are refused before anything is written.
    if (::fstat(fd.get(), &info) != 0 || !S_ISCHR(info.st_mode))
        return falhou(FaseEnvio::Abertura,
                      QStringLiteral("%1 is not a character device").arg(d.caminho));
    qint64 prazoMs = t.escritaPara(dados.size());
    const bool terminal = ::isatty(fd.get()) == 1;
    // Only a terminal gets line settings and the extra transfer time; other character devices use
    // the generic deadline.
    if (terminal) {
        const Linha l = lerLinha();
        QString causa;
        if (!prepararTerminal(fd.get(), l, causa))
            return falhou(FaseEnvio::Abertura, d.caminho + QStringLiteral(": ") + causa);
        prazoMs += tempoLinha(dados.size(), l);
    }
    const QDeadlineTimer prazo(prazoMs);
    const Escrita e = escrever(fd.get(), dados.constData(), dados.size(), prazo, false);
    if (!e.ok()) {
        if (terminal)
            ::tcflush(fd.get(), TCOFLUSH); // so that closing does not wait on the line
        return falhou(FaseEnvio::Escrita, textoEscrita(e, dados.size(), prazoMs), e.erro);
    }
    // Shares the write deadline: the time spent writing is taken from the time left for draining.
    if (terminal && !esvaziar(fd.get(), prazo)) {
        ::tcflush(fd.get(), TCOFLUSH);
        return falhou(FaseEnvio::Escrita,
                      QStringLiteral("the line did not send the job within %1 ms").arg(prazoMs));
    }
    return enviado();
}

// -------------------------------------------------------------------------------------- CUPS

namespace {

// CUPS timeout callback: returning 0 makes a request that has waited the spooler time fail instead
// of waiting again.
int abortarAoExpirar(http_t*, void*)
{
    return 0;
}

// Holds the connection, destination list and destination info of one job, and releases whichever
// were obtained when it goes out of scope.
class ConexaoCups
{
public:
    ConexaoCups() = default;
    ~ConexaoCups()
    {
        if (destinos)
            cupsFreeDests(quantidade, destinos);
        if (info)
            cupsFreeDestInfo(info);
        if (http)
            httpClose(http);
    }
    ConexaoCups(const ConexaoCups&) = delete;
    ConexaoCups& operator=(const ConexaoCups&) = delete;

    http_t* http = nullptr;
    cups_dest_t* destinos = nullptr;
    int quantidade = 0;
    cups_dinfo_t* info = nullptr;
};

// cupsLastError of the failing call; 0 (success) is turned into an internal error so a failure
// never carries a success code.
int codigoCups()
{
    const int c = int(cupsLastError());
    return c == 0 ? int(IPP_STATUS_ERROR_INTERNAL) : c;
}

// The CUPS message with the status as four hex digits, for example "... (0406)".
QString textoCups()
{
    return QStringLiteral("%1 (%2)")
        .arg(QString::fromUtf8(cupsLastErrorString()))
        .arg(int(cupsLastError()), 4, 16, QLatin1Char('0'));
}

} // namespace

ResultadoEnvio enviarCups(const Destino& d, const Envio& envio, const TemposImpressora& t)
{
    ConexaoCups c;
    int cancelar = 0;
    // Encrypted as the client configuration asks, blocking, with t.conexaoMs as the connect
    // timeout.
    c.http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                          t.conexaoMs, &cancelar);
    if (!c.http)
        return falhou(
            FaseEnvio::Abertura,
            QStringLiteral("no spooler at %1: %2")
                .arg(QString::fromUtf8(cupsServer()), QString::fromUtf8(cupsLastErrorString())),
            int(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE));
    // Seconds for httpSetTimeout; at least 1 ms, so 0 or a negative spoolerMs becomes 0.001 s.
    httpSetTimeout(c.http, std::max(1, t.spoolerMs) / 1000.0, abortarAoExpirar, nullptr);

    c.quantidade = cupsGetDests2(c.http, &c.destinos);
    cups_dest_t* destino = nullptr;
    // A Spooler destination takes the first queue whose name contains the fragment, ignoring case,
    // and falls back to the named queue when none matches.
    if (d.tipo == TipoDestino::Spooler) {
        const QString fragmento = d.fragmento.toUpper();
        for (int i = 0; i < c.quantidade && !destino; ++i)
            if (QString::fromUtf8(c.destinos[i].name).toUpper().contains(fragmento))
                destino = &c.destinos[i];
    }
    if (!destino) {
        const QByteArray fila = d.fila.toUtf8();
        // An empty queue name asks cupsGetDest for the default destination in the list.
        destino = cupsGetDest(d.fila.isEmpty() ? nullptr : fila.constData(), nullptr, c.quantidade,
                              c.destinos);
    }
    if (!destino)
        return falhou(FaseEnvio::Abertura,
                      d.fila.isEmpty() ? QStringLiteral("the spooler has no default destination")
                                       : QStringLiteral("the spooler has no queue %1").arg(d.fila),
                      codigoCups());
    const QByteArray titulo = envio.nomeTrabalho.toUtf8();

    if (!envio.arquivoSpooler.isEmpty()) {
        // Checked first so that an unreadable file is the transfer's fault, not the queue's.
        QFile arquivo(envio.arquivoSpooler);
        // Opened only to check that it is readable; cupsPrintFile2 reads the file by name.
        if (!arquivo.open(QIODevice::ReadOnly))
            return falhou(FaseEnvio::Escrita,
                          QStringLiteral("%1: %2").arg(envio.arquivoSpooler, arquivo.errorString()),
                          EACCES);
        arquivo.close();
        cups_option_t* opcoes = nullptr;
        // "raw" sends the file to the queue without filtering.
        const int n = cupsAddOption("raw", "true", 0, &opcoes);
        const QByteArray nome = QFile::encodeName(envio.arquivoSpooler);
        const int trabalho =
            cupsPrintFile2(c.http, destino->name, nome.constData(), titulo.constData(), n, opcoes);
        cupsFreeOptions(n, opcoes);
        // cupsPrintFile2 gives 0 instead of a job id when it fails.
        if (trabalho == 0)
            return falhou(FaseEnvio::Fila, textoCups(), codigoCups());
        return enviado();
    }

    // Destination info is needed by the create, start and finish calls below.
    c.info = cupsCopyDestInfo(c.http, destino);
    if (!c.info)
        return falhou(FaseEnvio::Abertura, textoCups(), codigoCups());
    int trabalho = 0;
    if (cupsCreateDestJob(c.http, destino, c.info, &trabalho, titulo.constData(), 0, nullptr) !=
        IPP_STATUS_OK)
        return falhou(FaseEnvio::Fila, textoCups(), codigoCups());
    // Reads the error before cupsCancelDestJob, whose own request replaces the last CUPS error.
    const auto desistir = [&](FaseEnvio fase) {
        const QString causa = textoCups();
        const int codigo = codigoCups();
        cupsCancelDestJob(c.http, destino, trabalho);
        return falhou(fase, causa, codigo);
    };
    // The final 1 marks this as the last document, so finishing it closes the job.
    if (cupsStartDestDocument(c.http, destino, c.info, trabalho, titulo.constData(),
                              CUPS_FORMAT_RAW, 0, nullptr, 1) != HTTP_STATUS_CONTINUE)
        return desistir(FaseEnvio::Escrita);
    // An empty job skips the write and goes straight to finishing the document.
    if (!envio.dados.isEmpty() &&
        cupsWriteRequestData(c.http, envio.dados.constData(), size_t(envio.dados.size())) !=
            HTTP_STATUS_CONTINUE)
        return desistir(FaseEnvio::Escrita);
    // A failure here comes after the bytes were transferred, so it is reported as a scheduling
    // failure.
    if (cupsFinishDestDocument(c.http, destino, c.info) != IPP_STATUS_OK)
        return desistir(FaseEnvio::Agendamento);
    return enviado();
}

} // namespace zeran::impressao
