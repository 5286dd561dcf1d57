/*
 * Plays a ZPL printer on a loopback TCP port using raw non-blocking sockets watched by
 * QSocketNotifier. accept takes connections, and readable reads each one under the mode it was
 * accepted in, answering every ~HS with a status reply. finish hands what a connection sent to
 * store, which numbers the job, cuts it into ^XA…^XZ labels and writes them with index lines to
 * the output folder. Modes change the behaviour: refuse closes the listening socket, hang and
 * keep-open hold connections, drop resets after a byte count, discard keeps no job and silent
 * never answers. command is the one text interface behind scripts, keys and the control channel,
 * and PrinterSimulatorThread runs a simulator on its own thread and calls into it synchronously.
 */
#include "tools/printersim/printersim.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zeran::sim {

namespace {

// One name per mode; parseMode and modeName both search this list, so a mode missing here could be
// neither parsed nor logged by name.
const QList<std::pair<PrinterSimulator::Mode, QString>>& modeNames()
{
    static const QList<std::pair<PrinterSimulator::Mode, QString>> names = {
        {PrinterSimulator::Mode::Normal, QStringLiteral("normal")},
        {PrinterSimulator::Mode::Refuse, QStringLiteral("refuse")},
        {PrinterSimulator::Mode::Discard, QStringLiteral("discard")},
        {PrinterSimulator::Mode::Drop, QStringLiteral("drop")},
        {PrinterSimulator::Mode::Hang, QStringLiteral("hang")},
        {PrinterSimulator::Mode::Silent, QStringLiteral("silent")},
        {PrinterSimulator::Mode::KeepOpen, QStringLiteral("keep-open")},
    };
    return names;
}

// Lets a failing function set the optional error and return false in one statement; a null error
// is allowed.
bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

QString systemError(const QString& what)
{
    return QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(std::strerror(errno)));
}

// Owner-only permissions are set after open, whether the file was created or appended to; success
// needs the whole array written.
bool writeFile(const QString& path, const QByteArray& bytes, bool append = false)
{
    QFile f(path);
    if (!f.open(append ? QIODevice::Append : QIODevice::WriteOnly))
        return false;
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return f.write(bytes) == bytes.size();
}

} // namespace

// Case-insensitive, and surrounding spaces are ignored, so " Keep-Open " gives KeepOpen; mode is
// left unchanged on failure.
bool PrinterSimulator::parseMode(const QString& name, Mode& mode)
{
    for (const auto& [m, n] : modeNames()) {
        if (n.compare(name.trimmed(), Qt::CaseInsensitive) == 0) {
            mode = m;
            return true;
        }
    }
    return false;
}

QString PrinterSimulator::modeName(Mode mode)
{
    for (const auto& [m, n] : modeNames())
        if (m == mode)
            return n;
    return {};
}

// Both timers are single-shot: every activity restarts the idle timer, and each hold step restarts
// the script timer.
PrinterSimulator::PrinterSimulator(QObject* parent)
    : QObject(parent)
    , m_idle(new QTimer(this))
    , m_scriptTimer(new QTimer(this))
{
    m_idle->setSingleShot(true);
    connect(m_idle, &QTimer::timeout, this, [this] {
        emit log(QStringLiteral("idle limit reached"));
        emit finished();
    });
    m_scriptTimer->setSingleShot(true);
    connect(m_scriptTimer, &QTimer::timeout, this, &PrinterSimulator::runStep);
}

PrinterSimulator::~PrinterSimulator()
{
    shutdown();
}

bool PrinterSimulator::setOutputFolder(const QString& folder, QString* error)
{
    // An empty folder means jobs are kept only in memory, and store then writes nothing.
    if (folder.isEmpty()) {
        m_folder.clear();
        return true;
    }
    const QString full = QDir(folder).absolutePath();
    if (!QDir().mkpath(full))
        return fail(error, QStringLiteral("cannot create %1").arg(full));
    QFile::setPermissions(full,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_folder = full;
    // A folder kept across runs (the demo's) goes on numbering after its last job, so an earlier
    // run's job files are never overwritten under the index that still names them.
    m_numberBase = 0;
    // Only names with exactly six digits count: job-000042.prn sets the base to 42, while
    // job-42.prn is ignored.
    static const QRegularExpression nome(QStringLiteral("^job-(\\d{6})\\.prn$"));
    const QStringList jobs = QDir(full).entryList({QStringLiteral("job-*.prn")}, QDir::Files);
    for (const QString& arquivo : jobs) {
        const QRegularExpressionMatch m = nome.match(arquivo);
        if (m.hasMatch())
            m_numberBase = std::max(m_numberBase, m.captured(1).toInt());
    }
    return true;
}

bool PrinterSimulator::listen(quint16 port, QString* error)
{
    // Any previous socket is closed first, so listen can be called again to move to another port.
    closeServer();
    m_port = port;
    return openServer(error);
}

bool PrinterSimulator::openServer(QString* error)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return fail(error, systemError(QStringLiteral("socket")));
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(m_port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 16) != 0) {
        const QString reason = systemError(QStringLiteral("127.0.0.1:%1").arg(m_port));
        ::close(fd);
        return fail(error, reason);
    }
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    // Read back so that port 0 becomes the port the kernel chose; later reopens after refuse mode
    // use this number.
    m_port = ntohs(address.sin_port);
    m_server = fd;
    m_serverNotifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    connect(m_serverNotifier, &QSocketNotifier::activated, this, &PrinterSimulator::accept);
    emit log(QStringLiteral("listening on 127.0.0.1:%1").arg(m_port));
    // Listening counts as activity, so the idle limit is measured from now.
    activity();
    return true;
}

void PrinterSimulator::closeServer()
{
    // The notifier goes before the fd is closed, so it never watches a closed or reused
    // descriptor.
    delete m_serverNotifier;
    m_serverNotifier = nullptr;
    if (m_server >= 0)
        ::close(m_server);
    m_server = -1;
}

void PrinterSimulator::shutdown()
{
    closeServer();
    // release removes from m_connections, so the loop runs over a copy.
    const QList<Connection*> open = m_connections;
    for (Connection* c : open)
        release(c);
    m_scriptTimer->stop();
    m_idle->stop();
}

void PrinterSimulator::setMode(Mode mode)
{
    if (mode == m_mode)
        return;
    const Mode before = m_mode;
    m_mode = mode;
    // Refuse closes the listening socket, so connection attempts are rejected by the system;
    // leaving it reopens the same port, but only once listen has set m_port.
    if (mode == Mode::Refuse) {
        closeServer();
    } else if (before == Mode::Refuse && m_port != 0) {
        QString error;
        if (!openServer(&error))
            emit log(QStringLiteral("cannot listen again: ") + error);
    }
    // A printer taken out of these modes lets go of the connections it held.
    if (before == Mode::Hang || before == Mode::KeepOpen) {
        const QList<Connection*> open = m_connections;
        for (Connection* c : open)
            if (c->mode == before && (before == Mode::Hang || !c->notifier->isEnabled()))
                release(c);
    }
    emit log(QStringLiteral("mode ") + modeName(mode));
    emit modeChanged(mode);
}

QByteArray PrinterSimulator::statusAnswer() const
{
    // Three lines, each framed by STX and ETX and ended by CRLF; only the four flags vary, written
    // as '1' or '0' into fixed places of the first two lines, and every other field is constant.
    const auto flag = [](bool on) { return on ? '1' : '0'; };
    QByteArray a;
    a += "\x02"
         "030,";
    a += flag(m_flags.paperOut);
    a += ',';
    a += flag(m_flags.pause);
    a += ",1245,000,0,0,0,000,0,0,0\x03\r\n";
    a += "\x02"
         "001,0,";
    a += flag(m_flags.headOpen);
    a += ',';
    a += flag(m_flags.ribbonOut);
    a += ",0,2,6,0,00000000,1,000\x03\r\n";
    a += "\x02"
         "1234,0\x03\r\n";
    return a;
}

// store counts jobs down and switches when the count reaches 0; a value of 0 or less disables the
// switch.
void PrinterSimulator::setModeAfterJobs(int jobs, Mode next)
{
    m_switchAfter = jobs;
    m_switchTo = next;
}

void PrinterSimulator::setIdleLimit(int milliseconds)
{
    m_idle->setInterval(milliseconds);
    // 0 or a negative value stops the timer, and activity then no longer restarts it because it
    // checks the interval.
    if (milliseconds > 0)
        m_idle->start();
    else
        m_idle->stop();
}

void PrinterSimulator::activity()
{
    if (m_idle->interval() > 0)
        m_idle->start();
}

void PrinterSimulator::accept()
{
    // The socket is non-blocking, so the loop accepts until accept4 fails, and one notification
    // takes every connection waiting.
    for (;;) {
        const int fd = ::accept4(m_server, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        activity();
        auto* c = new Connection;
        c->fd = fd;
        // The mode is fixed per connection at accept: a later setMode does not change how an open
        // connection is read, though it may release held ones.
        c->mode = m_mode;
        m_connections.append(c);
        // A hang connection gets no notifier, so nothing is read from it and no ~HS is answered;
        // it stays open until the mode leaves hang or shutdown.
        if (c->mode == Mode::Hang) {
            emit log(QStringLiteral("connection held (hang)"));
            continue;
        }
        c->notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
        connect(c->notifier, &QSocketNotifier::activated, this, [this, c] { readable(c); });
    }
}

void PrinterSimulator::readable(Connection* c)
{
    activity();
    char buffer[65536];
    for (;;) {
        qint64 wanted = sizeof buffer;
        // Reads never go past m_dropAfter in total: with 100 and 80 already received, at most 20
        // bytes are read, and then the connection is reset below.
        if (c->mode == Mode::Drop)
            wanted = std::min<qint64>(wanted, std::max<qint64>(m_dropAfter - c->received, 0));
        if (wanted == 0) {
            finish(c, true);
            return;
        }
        const ssize_t n = ::recv(c->fd, buffer, size_t(wanted), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        // 0 is an orderly close by the peer and ends the job normally; any other error resets the
        // connection.
        if (n <= 0) {
            finish(c, n < 0);
            return;
        }
        c->received += n;
        // Discard keeps only the last 2 bytes plus the new chunk, so memory stays bounded, yet a
        // ~HS split across two reads as "~H" then "S" is still found.
        if (c->mode != Mode::Discard || c->bytes.size() < 2)
            c->bytes.append(buffer, n);
        else
            c->bytes = c->bytes.right(2) + QByteArray(buffer, n); // enough to find a split ~HS
        if (c->mode != Mode::Silent && c->mode != Mode::Drop) {
            // The search restarts 2 bytes before the end of what was already scanned, so a split
            // ~HS is found and an earlier one is not answered twice; in discard mode the buffer
            // holds only that 2-byte tail plus new data, so it starts at 0.
            qsizetype at = c->mode == Mode::Discard ? 0 : std::max<qsizetype>(c->scanned - 2, 0);
            while ((at = c->bytes.indexOf("~HS", at)) >= 0) {
                const QByteArray answer = statusAnswer();
                (void)::send(c->fd, answer.constData(), size_t(answer.size()), MSG_NOSIGNAL);
                at += 3;
            }
        }
        c->scanned = c->bytes.size();
        if (c->mode == Mode::Drop && c->received >= m_dropAfter) {
            finish(c, true);
            return;
        }
    }
}

void PrinterSimulator::finish(Connection* c, bool reset)
{
    // The bytes are copied first because release deletes c; discard mode stores nothing.
    const Mode mode = c->mode;
    const QByteArray bytes = mode == Mode::Discard ? QByteArray() : c->bytes;
    if (reset) {
        // Linger 0: closing sends a reset, as a printer that drops the link does.
        const linger hard{1, 0};
        ::setsockopt(c->fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        emit log(QStringLiteral("connection reset after %1 bytes").arg(c->received));
        release(c);
    } else if (mode == Mode::KeepOpen) {
        c->notifier->setEnabled(false); // held open until the mode changes or the end
    } else {
        release(c);
    }
    // Stored only after the connection is dealt with, so each connection makes at most one job,
    // and one that sent nothing makes none.
    if (!bytes.isEmpty())
        store(bytes);
}

void PrinterSimulator::release(Connection* c)
{
    // Hang connections have a null notifier, which delete accepts.
    m_connections.removeOne(c);
    delete c->notifier;
    if (c->fd >= 0)
        ::close(c->fd);
    delete c;
}

QList<QByteArray> PrinterSimulator::splitLabels(const QByteArray& bytes)
{
    QList<QByteArray> labels;
    // Markers are searched in an uppercase copy, so ^xa and ^xz count too, while the labels are
    // cut from the original bytes. Text outside the pairs and an unterminated ^XA are left out, so
    // "x^XA1^XZ^XA2" yields only "^XA1^XZ".
    const QByteArray upper = bytes.toUpper();
    qsizetype from = 0;
    while ((from = upper.indexOf("^XA", from)) >= 0) {
        const qsizetype end = upper.indexOf("^XZ", from + 3);
        if (end < 0)
            break;
        labels.append(bytes.mid(from, end + 3 - from));
        from = end + 3;
    }
    return labels;
}

void PrinterSimulator::store(const QByteArray& bytes)
{
    Job job;
    // With base 41 from the folder, this run's first job is 42, written as job-000042.prn with its
    // labels in job-000042-001.zpl and onward.
    job.number = m_numberBase + ++m_jobCount;
    job.time = QDateTime::currentDateTime();
    job.bytes = bytes;
    job.labels = splitLabels(bytes);
    if (!m_folder.isEmpty()) {
        const QString stamp = job.time.toString(Qt::ISODateWithMs);
        const QString base =
            QStringLiteral("%1/job-%2").arg(m_folder).arg(job.number, 6, 10, QLatin1Char('0'));
        // index.tsv gets one line for the job, with label number 0 and the job's total size, then
        // one line per label with its number and size, all sharing one timestamp.
        QByteArray index =
            QStringLiteral("%1\t%2\t0\t%3\n").arg(stamp).arg(job.number).arg(bytes.size()).toUtf8();
        bool ok = writeFile(base + QStringLiteral(".prn"), bytes);
        for (qsizetype i = 0; i < job.labels.size(); ++i) {
            // The write comes before && ok, so every file is attempted even after an earlier one
            // failed.
            ok = writeFile(base + QStringLiteral("-%1.zpl").arg(i + 1, 3, 10, QLatin1Char('0')),
                           job.labels[i]) &&
                 ok;
            index += QStringLiteral("%1\t%2\t%3\t%4\n")
                         .arg(stamp)
                         .arg(job.number)
                         .arg(i + 1)
                         .arg(job.labels[i].size())
                         .toUtf8();
        }
        ok = writeFile(m_folder + QStringLiteral("/index.tsv"), index, true) && ok;
        if (!ok)
            emit log(QStringLiteral("cannot write job %1 to %2").arg(job.number).arg(m_folder));
    }
    m_jobs.append(job);
    emit log(QStringLiteral("job %1: %2 bytes, %3 labels")
                 .arg(job.number)
                 .arg(bytes.size())
                 .arg(job.labels.size()));
    emit jobStored(job.number, bytes);
    // The countdown runs only when set and switches on exactly the nth stored job.
    if (m_switchAfter > 0 && --m_switchAfter == 0)
        setMode(m_switchTo);
    // Counts this run's jobs only, not the numbering base taken from the folder.
    if (m_jobLimit > 0 && m_jobCount >= m_jobLimit) {
        emit log(QStringLiteral("job limit reached"));
        emit finished();
    }
}

bool PrinterSimulator::command(const QString& line, QString* error)
{
    // Words split on any run of whitespace; verbs and on/off are case-insensitive, each verb takes
    // a fixed number of words, and anything else is refused with a message.
    const QStringList w = line.simplified().split(u' ', Qt::SkipEmptyParts);
    if (w.isEmpty())
        return fail(error, QStringLiteral("empty command"));
    const QString verb = w[0].toLower();
    Mode mode{};
    if (verb == QLatin1String("mode") && w.size() == 2) {
        if (!parseMode(w[1], mode))
            return fail(error, QStringLiteral("unknown mode ") + w[1]);
        setMode(mode);
        return true;
    }
    bool ok = false;
    if (verb == QLatin1String("drop-after") && w.size() == 2) {
        const qint64 n = w[1].toLongLong(&ok);
        if (!ok || n < 0)
            return fail(error, QStringLiteral("drop-after takes a number of bytes"));
        m_dropAfter = n;
        return true;
    }
    if (verb == QLatin1String("after") && w.size() == 3) {
        const int n = w[1].toInt(&ok);
        if (!ok || n < 1 || !parseMode(w[2], mode))
            return fail(error, QStringLiteral("after takes a number of jobs and a mode"));
        setModeAfterJobs(n, mode);
        return true;
    }
    static const QStringList flagNames = {QStringLiteral("paper-out"), QStringLiteral("pause"),
                                          QStringLiteral("head-open"),
                                          QStringLiteral("ribbon-out")};
    const qsizetype flag = flagNames.indexOf(verb);
    if (flag >= 0 && w.size() == 2) {
        const QString v = w[1].toLower();
        if (v != QLatin1String("on") && v != QLatin1String("off"))
            return fail(error, verb + QStringLiteral(" takes on or off"));
        // In the same order as flagNames, so the index found above picks the flag.
        bool* target[] = {&m_flags.paperOut, &m_flags.pause, &m_flags.headOpen, &m_flags.ribbonOut};
        *target[flag] = v == QLatin1String("on");
        emit log(verb + u' ' + v);
        return true;
    }
    return fail(error, QStringLiteral("unknown command: ") + line.simplified());
}

bool PrinterSimulator::setScript(const QString& script, QString* error)
{
    QStringList steps;
    for (const QString& raw : script.split(u';', Qt::SkipEmptyParts)) {
        const QString step = raw.simplified();
        if (step.isEmpty())
            continue;
        // A hold step is only checked for a non-negative number of seconds here; runStep turns it
        // into milliseconds.
        if (step.startsWith(QLatin1String("hold "), Qt::CaseInsensitive)) {
            bool ok = false;
            const double s = step.mid(5).toDouble(&ok);
            if (!ok || s < 0)
                return fail(error, QStringLiteral("hold takes seconds: ") + step);
        } else {
            // Checked on a scratch simulator, so that a bad step changes nothing.
            PrinterSimulator scratch;
            QString reason;
            if (!scratch.command(step, &reason))
                return fail(error, reason);
        }
        steps.append(step);
    }
    // The script is replaced only after every step has passed.
    m_script = steps;
    m_step = 0;
    return true;
}

void PrinterSimulator::startScript()
{
    m_step = 0;
    runStep();
}

void PrinterSimulator::runStep()
{
    // Commands run back to back until a hold starts the single-shot timer, whose timeout calls
    // runStep again to go on after it; a failing command is logged and the script continues.
    while (m_step < m_script.size()) {
        const QString step = m_script[m_step++];
        if (step.startsWith(QLatin1String("hold "), Qt::CaseInsensitive)) {
            // "hold 2.5" waits 2500 ms, and "hold 0" goes on at the next pass of the event loop.
            m_scriptTimer->start(int(step.mid(5).toDouble() * 1000));
            return;
        }
        QString reason;
        if (!command(step, &reason))
            emit log(reason);
    }
}

// ------------------------------------------------------------------------------------ thread

PrinterSimulatorThread::PrinterSimulatorThread()
    : m_thread(new QThread)
    , m_simulator(new PrinterSimulator)
{
    m_thread->setObjectName(QStringLiteral("printer-simulator"));
    // Created without a parent so it can be moved; its timers, being its children, move to
    // m_thread with it.
    m_simulator->moveToThread(m_thread);
    m_thread->start();
}

PrinterSimulatorThread::~PrinterSimulatorThread()
{
    // Shutdown runs on the simulator's thread, where its notifiers and timers belong, and returns
    // before the thread is asked to quit.
    run([](PrinterSimulator& s) { s.shutdown(); });
    // Deleted by its own thread as that thread ends.
    m_simulator->deleteLater();
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
}

void PrinterSimulatorThread::run(const std::function<void(PrinterSimulator&)>& f)
{
    // BlockingQueuedConnection makes the caller wait until f has run on the simulator's thread,
    // which is why f may be captured by reference; run must not be called from that thread itself,
    // since a blocking queued call there waits on itself.
    QMetaObject::invokeMethod(
        m_simulator, [this, &f] { f(*m_simulator); }, Qt::BlockingQueuedConnection);
}

} // namespace zeran::sim
