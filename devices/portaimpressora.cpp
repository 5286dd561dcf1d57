#include "devices/portaimpressora.h"

#include "devices/inifile.h"
#include "devices/rotinas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fnmatch.h>
#include <sys/stat.h>

namespace zeran::impressao {

namespace {

// Gives this file's free functions a tr() under the ImpressoraPorta context, so the operator texts
// are looked up in that translation context.
struct Texto
{
    Q_DECLARE_TR_FUNCTIONS(ImpressoraPorta)
};

const QString arquivoExtensaoPadrao = QStringLiteral("/etc/zeran-producao/dispositivos-impressora");

// Reads errno when called, so it must run right after the failing system call, before any other
// call can overwrite errno.
QString erroSistema()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// aceita stays false. The message is built from the untrimmed text the operator gave, and causa
// carries the technical reason for the log.
ResolucaoPorta recusa(const QString& porta, const QString& causa)
{
    ResolucaoPorta r;
    r.mensagem = textoFalhaConexaoPorta(porta);
    r.causa = causa;
    return r;
}

ResolucaoPorta aceita(const Destino& destino)
{
    ResolucaoPorta r;
    r.aceita = true;
    r.destino = destino;
    return r;
}

// Only root may widen what a port text can open: the file, and the folder it sits in, must be
// root's and writable by no one else.
bool extensaoConfiavel(const QString& arquivo)
{
    // lstat rather than stat, so a symbolic link is not a regular file and is refused. The mask
    // 022 tests the group and other write bits: mode 0644 passes, 0664 and 0646 fail.
    struct stat info
    {};
    const QByteArray nome = QFile::encodeName(arquivo);
    if (::lstat(nome.constData(), &info) != 0)
        return false;
    if (!S_ISREG(info.st_mode) || info.st_uid != 0 || (info.st_mode & 022) != 0) {
        qCWarning(lcDevices) << "ignoring" << arquivo
                             << ": it must be a regular file of root's that only root can write";
        return false;
    }
    // The folder gets the same ownership and write checks, since whoever can write the folder can
    // replace the file in it whatever the file's own mode.
    const QByteArray pasta = QFile::encodeName(QFileInfo(arquivo).absolutePath());
    if (::lstat(pasta.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != 0 ||
        (info.st_mode & 022) != 0) {
        qCWarning(lcDevices) << "ignoring" << arquivo
                             << ": its folder must be root's and writable by root only";
        return false;
    }
    return true;
}

ResolucaoPorta dispositivo(const QString& porta, const QString& caminho, const RegrasPorta& regras)
{
    const QByteArray nome = QFile::encodeName(caminho);
    // realpath resolves every symbolic link and "..", so the allow-list is matched against the
    // real target. A missing path already fails here, with errno's text as the cause.
    char real[PATH_MAX];
    if (!::realpath(nome.constData(), real))
        return recusa(porta, QStringLiteral("%1: %2").arg(caminho, erroSistema()));
    const QString caminhoReal = QFile::decodeName(real);
    bool permitido = false;
    for (const QString& padrao : regras.dispositivosPermitidos) {
        // FNM_PATHNAME keeps '*' from crossing a '/', so "/dev/lp*" matches /dev/lp0 but not
        // /dev/lp/x. The first matching pattern is enough.
        if (::fnmatch(QFile::encodeName(padrao).constData(), real, FNM_PATHNAME) == 0) {
            permitido = true;
            break;
        }
    }
    if (!permitido)
        return recusa(
            porta,
            QStringLiteral("%1 (%2) is not an allowed printer device").arg(caminho, caminhoReal));
    struct stat info
    {};
    // Stat on the resolved path: a regular file or directory that happens to match a pattern is
    // still refused by the S_ISCHR test.
    if (::stat(real, &info) != 0)
        return recusa(porta, QStringLiteral("%1: %2").arg(caminhoReal, erroSistema()));
    if (!S_ISCHR(info.st_mode))
        return recusa(porta, QStringLiteral("%1 is not a character device").arg(caminhoReal));
    Destino d;
    d.tipo = TipoDestino::Dispositivo;
    // The resolved path is stored, so two port texts that reach the same device produce the same
    // chave.
    d.caminho = caminhoReal;
    return aceita(d);
}

ResolucaoPorta tcp(const QString& porta, const QString& resto)
{
    QString host = resto;
    QString numero;
    if (host.startsWith(u'[')) {
        const qsizetype fim = host.indexOf(u']');
        if (fim < 0)
            return recusa(porta, QStringLiteral("unclosed IPv6 address"));
        const QString depois = host.mid(fim + 1);
        host = host.mid(1, fim - 1);
        if (depois.startsWith(u':'))
            numero = depois.mid(1);
        else if (!depois.isEmpty())
            return recusa(porta, QStringLiteral("text after the address"));
        else
            numero = QStringLiteral("9100");
    } else {
        const qsizetype doisPontos = host.lastIndexOf(u':');
        if (doisPontos >= 0) {
            numero = host.mid(doisPontos + 1);
            host = host.left(doisPontos);
        } else {
            numero = QStringLiteral("9100");
        }
    }
    static const QRegularExpression espaco(QStringLiteral("\\s"));
    if (host.isEmpty() || host.contains(u'/') || host.contains(espaco))
        return recusa(porta, QStringLiteral("no host"));
    // One to five digits bound the number before toInt, so the conversion cannot overflow. The
    // range check then rejects 0 and 65536 to 99999.
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,5}$"));
    if (!digitos.match(numero).hasMatch())
        return recusa(porta, QStringLiteral("TCP port \"%1\" is not a number").arg(numero));
    const int n = numero.toInt();
    if (n < 1 || n > 65535)
        return recusa(porta, QStringLiteral("TCP port %1 out of range").arg(n));
    Destino d;
    d.tipo = TipoDestino::Tcp;
    d.host = host;
    d.portaTcp = quint16(n);
    return aceita(d);
}

} // namespace

QString Destino::chave() const
{
    switch (tipo) {
    case TipoDestino::Spooler:
        // The fragment is upper-cased and the TCP host lower-cased, so "generic" and "GENERIC", or
        // "Printer" and "printer", yield one key. The queue and the device path are kept exactly
        // as written.
        return QStringLiteral("spooler:") + fragmento.toUpper();
    case TipoDestino::Cups:
        return QStringLiteral("cups:") + fila;
    case TipoDestino::Tcp:
        return QStringLiteral("tcp:") + host.toLower() + u':' + QString::number(portaTcp);
    case TipoDestino::Dispositivo:
        return QStringLiteral("dev:") + caminho;
    }
    // Reached only for a tipo outside the four enumerators; it yields an empty key.
    return {};
}

// Translated in two pieces, with the port text inserted between them unchanged.
QString textoFalhaConexaoPorta(const QString& porta)
{
    return Texto::tr("Problemas ao abrir conexão com a porta ") + porta +
           Texto::tr(" da impressora !");
}

QStringList dispositivosPermitidosPadrao()
{
    return {QStringLiteral("/dev/usb/lp*"), QStringLiteral("/dev/lp*"),
            QStringLiteral("/dev/ttyS*"), QStringLiteral("/dev/ttyUSB*"),
            QStringLiteral("/dev/ttyACM*")};
}

QStringList dispositivosPermitidos(const QString& arquivoExtra)
{
    QStringList lista = dispositivosPermitidosPadrao();
    // An empty argument selects the root-owned default path. A file that fails the ownership
    // checks, or cannot be opened, leaves only the fixed patterns.
    const QString arquivo = arquivoExtra.isEmpty() ? arquivoExtensaoPadrao : arquivoExtra;
    if (!extensaoConfiavel(arquivo))
        return lista;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return lista;
    while (!f.atEnd()) {
        // Each line is trimmed, and any line not starting with '/' (blank or otherwise) is
        // skipped.
        const QString linha = QString::fromUtf8(f.readLine()).trimmed();
        // Only absolute patterns: a relative one would match nothing realpath returns anyway.
        if (linha.startsWith(u'/'))
            lista.append(linha);
    }
    return lista;
}

// Reads PORT.INI on every call. Keys are upper-cased so that an entry written "com1" matches the
// upper-cased name resolverPorta looks up.
RegrasPorta regrasPorta(bool genericoNoSpooler)
{
    RegrasPorta r;
    r.dispositivosPermitidos = dispositivosPermitidos();
    r.genericoNoSpooler = genericoNoSpooler;
    IniFile ini;
    ini.load(QDir(diretorioTrabalho()).filePath(QStringLiteral("PORT.INI")));
    const auto entradas = ini.entries(QStringLiteral("DISPOSITIVOS"));
    for (const auto& [chave, valor] : entradas)
        r.dispositivos.insert(chave.toUpper(), valor);
    return r;
}

ResolucaoPorta resolverPorta(const QString& porta, const RegrasPorta& regras)
{
    // Matching works on the trimmed text t, while every refusal message still quotes the
    // operator's porta as given.
    const QString t = porta.trimmed();
    if (t.isEmpty())
        return recusa(porta, QStringLiteral("no port"));
    const QString maiuscula = t.toUpper();

    // With genericoNoSpooler false, "GENERIC" falls through to the refusal at once instead of
    // reaching the later forms.
    if (maiuscula == QLatin1String("GENERIC")) {
        if (!regras.genericoNoSpooler)
            return recusa(porta, QStringLiteral("GENERIC is a spooler name, not a port"));
        Destino d;
        d.tipo = TipoDestino::Spooler;
        d.fragmento = maiuscula;
        return aceita(d);
    }
    // "PRN" was a device name whatever its case; "TSPRN" was matched as written.
    if (t == QLatin1String("TSPRN") || maiuscula == QLatin1String("PRN")) {
        // fila is left empty, which Destino documents as the default CUPS destination.
        Destino d;
        d.tipo = TipoDestino::Cups;
        return aceita(d);
    }
    if (t.startsWith(QLatin1String("cups:"), Qt::CaseInsensitive)) {
        // "cups:" is five characters. The queue must be non-empty, with no '/', '#' or whitespace,
        // so "CUPS: zebra" gives "zebra".
        const QString fila = t.mid(5).trimmed();
        static const QRegularExpression nomeFila(QStringLiteral("^[^/#\\s]+$"));
        if (!nomeFila.match(fila).hasMatch())
            return recusa(porta, QStringLiteral("no valid queue name"));
        Destino d;
        d.tipo = TipoDestino::Cups;
        d.fila = fila;
        return aceita(d);
    }
    if (t.startsWith(QLatin1String("tcp://"), Qt::CaseInsensitive))
        return tcp(porta, t.mid(6));

    // The PORT.INI mapping wins. Only the built-in fallback needs n of at least 1, so a mapped
    // "COM0" still resolves. For example, "lpt2" goes to /dev/usb/lp1 and "COM1" to /dev/ttyS0.
    static const QRegularExpression nomeDispositivo(QStringLiteral("^(LPT|COM)([0-9]+)$"),
                                                    QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = nomeDispositivo.match(t);
    if (m.hasMatch()) {
        const int n = m.captured(2).toInt();
        QString caminho = regras.dispositivos.value(maiuscula).trimmed();
        if (caminho.isEmpty()) {
            if (n < 1)
                return recusa(porta, QStringLiteral("port numbers start at 1"));
            caminho = m.captured(1).toUpper() == QLatin1String("LPT")
                          ? QStringLiteral("/dev/usb/lp%1").arg(n - 1)
                          : QStringLiteral("/dev/ttyS%1").arg(n - 1);
        }
        // A relative mapping is refused before any file system call, since realpath would resolve
        // it against the current directory.
        if (!caminho.startsWith(u'/'))
            return recusa(porta,
                          QStringLiteral("[DISPOSITIVOS] maps %1 to a relative path").arg(t));
        return dispositivo(porta, caminho, regras);
    }
    // A typed absolute path goes through the same allow-list and character-device checks as a
    // mapped name; anything else is refused.
    if (t.startsWith(u'/'))
        return dispositivo(porta, t, regras);
    return recusa(porta, QStringLiteral("\"%1\" is not a printer port").arg(t));
}

} // namespace zeran::impressao
