/*
 * A line-based command server on a local socket, with its client. listen prepares a folder closed
 * to others and a socket file only its user may use, replacing a stale socket but never a live
 * one. accept wires each connection to readLines, which passes every line to the command callback
 * and writes back "ok" or "error: " and a reason, one answer per non-blank line, in order. send is
 * the other end: it connects, writes its lines and waits for as many answers.
 */
#include "tools/simcontrol/controlchannel.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace zeran::sim {

namespace {

// A line longer than any command is someone writing something else: the connection goes.
constexpr qint64 MaxLine = 1024;

QString systemError(const QString& what)
{
    // errno is read when this is called, so it must come straight after the failing call, before
    // anything else can change errno.
    return QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(strerror(errno)));
}

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

ControlChannel::ControlChannel(Command command, QObject* parent)
    : QObject(parent)
    , m_command(std::move(command))
{}

ControlChannel::~ControlChannel()
{
    if (m_server)
        m_server->close(); // removes the socket file
}

bool ControlChannel::listen(const QString& path, QString* error)
{
    // A relative path is resolved against the current directory at this call.
    const QString full = QFileInfo(path).absoluteFilePath();
    const QString folder = QFileInfo(full).absolutePath();
    const QByteArray folderName = QFile::encodeName(folder);
    const QByteArray fullName = QFile::encodeName(full);

    struct stat info
    {};
    // lstat does not follow links, so a link put in place of the folder is judged as a link and
    // refused below.
    if (::lstat(folderName.constData(), &info) != 0) {
        // Only a missing folder is created, one level deep and with mode 0700.
        if (errno != ENOENT || ::mkdir(folderName.constData(), 0700) != 0)
            return fail(error, systemError(folder));
        if (::lstat(folderName.constData(), &info) != 0)
            return fail(error, systemError(folder));
    }
    // The folder must be a directory owned by the effective user with no group or other bits: mode
    // 0755 gives 055 and is refused.
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0)
        return fail(
            error,
            QStringLiteral("%1 must be a folder of yours closed to others (0700)").arg(folder));

    if (::lstat(fullName.constData(), &info) == 0) {
        if (!S_ISSOCK(info.st_mode) || info.st_uid != ::geteuid())
            return fail(error,
                        QStringLiteral("%1 exists and is not a control socket of yours").arg(full));
        QLocalSocket probe;
        probe.connectToServer(full);
        // A server that answers within 500 ms means the path is in use. Otherwise the file is
        // taken as left over and removed so listen can bind.
        if (probe.waitForConnected(500))
            return fail(error, QStringLiteral("another simulator listens on %1").arg(full));
        if (::unlink(fullName.constData()) != 0)
            return fail(error, systemError(full));
    } else if (errno != ENOENT) {
        return fail(error, systemError(full));
    }

    delete m_server;
    m_server = new QLocalServer(this);
    // Restricts the socket to its owner.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(full)) {
        const QString reason = m_server->errorString();
        delete m_server;
        m_server = nullptr;
        return fail(error, QStringLiteral("cannot listen on %1: %2").arg(full, reason));
    }
    // The folder already keeps others out; the socket's own mode says the same.
    if (::chmod(fullName.constData(), 0600) != 0) {
        // The reason is taken before the server is deleted, while errno still belongs to chmod.
        const QString reason = systemError(full);
        delete m_server;
        m_server = nullptr;
        return fail(error, reason);
    }
    connect(m_server, &QLocalServer::newConnection, this, &ControlChannel::accept);
    m_path = full;
    return true;
}

void ControlChannel::accept()
{
    // Drains all pending connections. Each socket deletes itself once its peer disconnects.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readLines(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void ControlChannel::readLines(QLocalSocket* socket)
{
    while (socket->canReadLine()) {
        // A read that stops at the limit before a newline is an overlong line, and the connection
        // is answered and closed.
        const QByteArray raw = socket->readLine(MaxLine + 1);
        if (!raw.endsWith('\n')) {
            socket->write("error: line too long\n");
            socket->disconnectFromServer();
            return;
        }
        const QString line = QString::fromUtf8(raw).trimmed();
        // Blank lines get no answer, matching send, which counts only the lines it writes.
        if (line.isEmpty())
            continue;
        QString reason;
        if (m_command(line, &reason)) {
            socket->write("ok\n");
        } else {
            // simplified keeps a reason with line breaks on one answer line.
            socket->write("error: " + reason.simplified().toUtf8() + '\n');
        }
    }
    // Once every complete line is handled, an unfinished line already over the limit is refused
    // without waiting for its newline.
    if (socket->bytesAvailable() > MaxLine) {
        socket->write("error: line too long\n");
        socket->disconnectFromServer();
    }
}

bool ControlChannel::send(const QString& path, const QStringList& lines, QStringList* answers,
                          QString* error, int timeoutMilliseconds)
{
    QLocalSocket socket;
    socket.connectToServer(QFileInfo(path).absoluteFilePath());
    if (!socket.waitForConnected(timeoutMilliseconds))
        return fail(error, QStringLiteral("%1: %2").arg(path, socket.errorString()));
    // Blank lines get no answer, so they are not sent.
    qsizetype sent = 0;
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        // simplified folds any inner line breaks, so each entry is exactly one line on the wire.
        socket.write(line.simplified().toUtf8() + '\n');
        ++sent;
    }
    bool allOk = true;
    // Answers are read in the order the lines were sent. A timeout returns false with only the
    // answers read so far; with no lines sent, nothing is awaited and the result is true.
    for (qsizetype i = 0; i < sent; ++i) {
        while (!socket.canReadLine()) {
            if (!socket.waitForReadyRead(timeoutMilliseconds))
                return fail(error, QStringLiteral("no answer from %1").arg(path));
        }
        const QString answer = QString::fromUtf8(socket.readLine()).trimmed();
        // Any answer other than "ok" makes the result false, but the rest are still read and
        // collected.
        allOk = allOk && answer == QLatin1String("ok");
        if (answers)
            answers->append(answer);
    }
    return allOk;
}

} // namespace zeran::sim
