#pragma once
// Where a label printer's port text leads. Operators type ports freely and the settings files can
// be edited by anyone who owns them, so a port text is never opened as a file: it is one of the
// forms below, or it is refused.
//
//   "GENERIC" (any case)      the spooler: the first CUPS destination whose upper-cased name
//                             holds the fragment, else the default one (raw job)
//   "TSPRN" (exact), "PRN"    the default CUPS destination, raw
//   cups:NAME                 that CUPS queue, raw
//   tcp://HOST[:PORT]         raw TCP, 9100 by default
//   LPTn, COMn (any case)     a device: PORT.INI [DISPOSITIVOS] first, else /dev/usb/lp<n-1> and
//                             /dev/ttyS<n-1>
//   an absolute path          a device
//
// A device must be a character device whose real path (symbolic links resolved) matches the
// allow-list. The list is fixed here; only root can extend it, with one pattern a line in
// /etc/zeran-producao/dispositivos-impressora (a file owned by root and writable by no one else).
// A user's PORT.INI maps names to paths but never widens the list.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace zeran::impressao {

enum class TipoDestino
{
    Spooler,     // CUPS, chosen by a name fragment (falls back to the default destination)
    Cups,        // CUPS, a named queue or (fila empty) the default destination
    Tcp,         // raw TCP
    Dispositivo, // a character device
};

struct Destino
{
    TipoDestino tipo = TipoDestino::Cups;
    QString fila;      // Cups: the queue, empty = default
    QString fragmento; // Spooler: compared upper-cased
    QString host;      // Tcp
    quint16 portaTcp = 9100;
    QString caminho; // Dispositivo: the real path

    // One worker thread serves each key.
    QString chave() const;
};

struct ResolucaoPorta
{
    bool aceita = false;
    Destino destino;
    // On refusal: the operator's text and, for the log, why.
    QString mensagem;
    QString causa;
};

struct RegrasPorta
{
    // Patterns (fnmatch, FNM_PATHNAME) a device's real path must match.
    QStringList dispositivosPermitidos;
    // PORT.INI [DISPOSITIVOS]: upper-cased name -> path.
    QMap<QString, QString> dispositivos;
    // False where a port is opened "as a file": "GENERIC" is then refused like any other name.
    bool genericoNoSpooler = true;
};

// The patterns fixed in code.
QStringList dispositivosPermitidosPadrao();
// Those plus root's extension file (ignored, with a warning, unless root owns it and only root
// can write it and its folder).
QStringList dispositivosPermitidos(const QString& arquivoExtra = {});
// The rules in force: the allow-list above and PORT.INI's [DISPOSITIVOS] in diretorioTrabalho().
RegrasPorta regrasPorta(bool genericoNoSpooler = true);

// Pure apart from the file system checks of a device path (realpath, stat).
ResolucaoPorta resolverPorta(const QString& porta, const RegrasPorta& regras);

// "Problemas ao abrir conexão com a porta " + porta + " da impressora !"
QString textoFalhaConexaoPorta(const QString& porta);

} // namespace zeran::impressao
