/*
 * Plays a scale's output. A periodic timer drives tick, which moves the shown weight toward the
 * target (by settling, noise or holding) and rounds it to the set decimals. tick then calls
 * sendFrame, which encodes the weight with frame, or sends garbage instead, and passes the bytes
 * to sendRaw for every connected TCP client and the pseudo-terminal master. Bytes that arrive on
 * either transport reach onData, where a polled scale answers its poll character. place, remove,
 * noise and garbage set timing fields that tick and stable read against one elapsed clock. Text
 * steps are parsed by parseSteps and then run at once by command or in timed order by runStep; the
 * default loop cycles its own phases on a separate timer through advanceLoop.
 */
#include "tools/scalesim/scalesim.h"

#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <termios.h>
#include <unistd.h>

namespace zeran::sim {

namespace {
constexpr char STX = '\x02';
constexpr char ETX = '\x03';
} // namespace

ScaleSimulator::ScaleSimulator(QObject* parent)
    : QObject(parent)
{
    // Every settle and noise deadline is a reading of this clock, so it must run before any load
    // is placed.
    m_clock.start();
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &ScaleSimulator::tick);
    m_scriptTimer.setSingleShot(true);
    connect(&m_scriptTimer, &QTimer::timeout, this, &ScaleSimulator::runStep);
    m_loopTimer.setSingleShot(true);
    connect(&m_loopTimer, &QTimer::timeout, this, &ScaleSimulator::advanceLoop);
    // Starts the periodic frames at the default rate: 5 a second gives a 200 ms interval.
    setRate(m_rate);
}

ScaleSimulator::~ScaleSimulator()
{
    shutdown();
}

bool ScaleSimulator::parseFormat(const QString& name, Format& format)
{
    if (name == QLatin1String("generic"))
        format = Format::Generic;
    else if (name == QLatin1String("toledo"))
        format = Format::Toledo;
    else if (name == QLatin1String("prt2"))
        format = Format::Protocol2;
    else if (name == QLatin1String("poll"))
        format = Format::Polled;
    else
        return false;
    return true;
}

void ScaleSimulator::setRate(double framesPerSecond)
{
    m_rate = framesPerSecond;
    if (framesPerSecond <= 0) {
        m_timer.stop();
        return;
    }
    // The interval is rounded and kept at 1 ms or more: 3 a second gives 333 ms, 50 gives 20 ms,
    // and 5000 would round to 0 and is raised to 1.
    m_timer.start(std::max(1, int(std::lround(1000.0 / framesPerSecond))));
}

bool ScaleSimulator::listenTcp(const QHostAddress& address, quint16 port, QString* error)
{
    if (!address.isLoopback()) {
        if (error)
            *error = QStringLiteral("only loopback addresses are served");
        return false;
    }
    // A second call replaces the server. Sockets taken from a QTcpServer are its children and go
    // with it, and the QPointer entries in m_clients then read as null.
    delete m_server;
    m_server = new QTcpServer(this);
    if (!m_server->listen(address, port)) {
        if (error)
            *error = m_server->errorString();
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        // Drains every pending connection, since one signal can stand for several.
        while (QTcpSocket* socket = m_server->nextPendingConnection()) {
            m_clients.append(socket);
            connect(socket, &QTcpSocket::readyRead, this,
                    [this, socket] { onData(socket->readAll()); });
            // A closed client deletes itself later; its QPointer in m_clients turns null, and
            // sendRaw and dropConnections skip it.
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            emit log(QStringLiteral("connection from %1:%2")
                         .arg(socket->peerAddress().toString())
                         .arg(socket->peerPort()));
        }
    });
    return true;
}

quint16 ScaleSimulator::tcpPort() const
{
    // 0 means no server is listening.
    return m_server ? m_server->serverPort() : 0;
}

QString ScaleSimulator::openPty(QString* error)
{
    // Each failure records the step and errno, closes the master if it was opened and leaves
    // m_master at -1, so the caller gets an empty path and no half-open terminal.
    const auto fail = [&](const char* what) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(QLatin1String(what),
                                                  QString::fromLocal8Bit(strerror(errno)));
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
        return QString();
    };
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0)
        return fail("posix_openpt");
    if (grantpt(m_master) != 0 || unlockpt(m_master) != 0)
        return fail("grantpt/unlockpt");
    char name[256] = {};
    // The reentrant form writes the serial side's path into the local buffer, which stays zeroed
    // if nothing fits.
    if (ptsname_r(m_master, name, sizeof name) != 0)
        return fail("ptsname");
    // Holding the serial side open keeps the line up between clients: without it the master
    // reports a hang-up after each client closes.
    m_slaveKeep = ::open(name, O_RDWR | O_NOCTTY);
    if (m_slaveKeep < 0)
        return fail("open pty");
    // Raw mode passes bytes through without echo or line editing, so a frame arrives on the serial
    // side exactly as written. A failed tcgetattr leaves the line as it is.
    termios tio{};
    if (tcgetattr(m_slaveKeep, &tio) == 0) {
        cfmakeraw(&tio);
        cfsetspeed(&tio, B9600);
        tcsetattr(m_slaveKeep, TCSANOW, &tio);
    }
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    m_masterNotifier = new QSocketNotifier(qintptr(m_master), QSocketNotifier::Read, this);
    connect(m_masterNotifier, &QSocketNotifier::activated, this, &ScaleSimulator::readMaster);
    m_ptyPath = QString::fromLocal8Bit(name);
    return m_ptyPath;
}

void ScaleSimulator::readMaster()
{
    char buffer[1024];
    // A read of 0 or -1 (for example EAGAIN) is ignored; only bytes actually read reach onData.
    const ssize_t n = ::read(m_master, buffer, sizeof buffer);
    if (n > 0)
        onData(QByteArray(buffer, qsizetype(n)));
}

void ScaleSimulator::shutdown()
{
    // Each client is aborted rather than closed gracefully, so no queued frames go out.
    for (const QPointer<QTcpSocket>& client : std::as_const(m_clients)) {
        if (client)
            client->abort();
    }
    m_clients.clear();
    if (m_server) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
    // The notifier is deleted before the descriptor it watches is closed. Every field is then
    // reset, so a second call (the destructor calls this too) finds nothing left to close.
    delete m_masterNotifier;
    m_masterNotifier = nullptr;
    if (m_master >= 0)
        ::close(m_master);
    if (m_slaveKeep >= 0)
        ::close(m_slaveKeep);
    m_master = m_slaveKeep = -1;
    m_ptyPath.clear();
}

void ScaleSimulator::place(double kg)
{
    // Settling starts from what is shown now, so a load placed mid-settle moves on from its
    // current reading without jumping.
    m_start = m_shown;
    m_target = kg;
    m_settleFrom = m_clock.elapsed();
    // With the default 800 ms, a load placed at clock 1000 settles at 1800; remove below takes
    // half, ending at 1400.
    m_settleUntil = m_settleFrom + m_settleMs;
    emit log(QStringLiteral("load %1 kg").arg(kg, 0, 'f', m_decimals));
}

void ScaleSimulator::remove()
{
    m_start = m_shown;
    m_target = 0;
    m_settleFrom = m_clock.elapsed();
    m_settleUntil = m_settleFrom + m_settleMs / 2;
    emit log(QStringLiteral("load removed"));
}

void ScaleSimulator::setWeight(double kg, bool isStable)
{
    m_start = m_target = m_shown = kg;
    // A stable weight has a deadline already passed. An unstable one gets the largest deadline,
    // which tick treats as "hold the shown value" and stable() reports as moving until the next
    // place or remove.
    m_settleUntil = isStable ? 0 : std::numeric_limits<qint64>::max();
    m_noiseUntil = 0;
}

void ScaleSimulator::noise(int milliseconds)
{
    // A new noise request replaces the earlier window rather than adding to it.
    m_noiseUntil = m_clock.elapsed() + milliseconds;
    emit log(QStringLiteral("noise for %1 ms").arg(milliseconds));
}

void ScaleSimulator::garbage(int frames)
{
    // Requests add up: two calls of 2 corrupt the next four frames.
    m_garbageFrames += frames;
    emit log(QStringLiteral("garbage for %1 frame(s)").arg(frames));
}

void ScaleSimulator::dropConnections()
{
    for (const QPointer<QTcpSocket>& client : std::as_const(m_clients)) {
        if (client)
            client->abort();
    }
    m_clients.clear();
    emit log(QStringLiteral("connections dropped"));
}

bool ScaleSimulator::stable() const
{
    const qint64 now = m_clock.elapsed();
    // Stable only once both the settle deadline and the noise window have passed.
    return now >= m_settleUntil && now >= m_noiseUntil;
}

QByteArray ScaleSimulator::frame(double kg, bool isStable) const
{
    const double scale = std::pow(10.0, m_decimals);
    const auto digits = [&](int width) {
        // Weight becomes whole units of the last decimal, capped at the field width. Example: 12.5
        // kg at 3 decimals gives 12500, or "0012500" in seven digits; 1234.5678 kg in six digits
        // gives 1234568, capped to 999999.
        const double units = std::min(std::round(std::fabs(kg) * scale), std::pow(10.0, width) - 1);
        QByteArray text = QByteArray::number(qint64(units)).rightJustified(width, '0');
        if (kg < 0)
            text[0] = '-'; // what an indicator prints under zero; readers refuse it
        return text;
    };
    // The stability marks are configurable characters; the Protocol2 format does not use them.
    const char mark = isStable ? m_stableMark : m_movingMark;
    switch (m_format) {
    case Format::Generic:
    case Format::Polled:
        // Ten bytes: STX, mark, seven digits, ETX. The polled format differs only in when it is
        // sent.
        return STX + QByteArray(1, mark) + digits(7) + ETX;
    case Format::Toledo:
        // The tare field is always six zeros.
        return STX + QByteArray(" ") + QByteArray(1, mark) + ' ' + digits(6) + "000000" + ETX;
    case Format::Protocol2:
        // This format writes the weight as decimal text, for example "[12.500]\r\n" or "[U
        // 12.500]\r\n".
        return (isStable ? QByteArray("[") : QByteArray("[U ")) +
               QByteArray::number(kg, 'f', m_decimals) + "]\r\n";
    }
    return {};
}

void ScaleSimulator::tick()
{
    const qint64 now = m_clock.elapsed();
    // Settling runs only before a finite deadline; the largest value set by setWeight for an
    // unstable weight skips this branch and the last one.
    if (now < m_settleUntil && m_settleUntil != std::numeric_limits<qint64>::max()) {
        // The span is kept at 1 ms or more so the division below never divides by zero.
        const double span = double(std::max<qint64>(1, m_settleUntil - m_settleFrom));
        const double f = std::clamp(1.0 - double(m_settleUntil - now) / span, 0.0, 1.0);
        const double jitter =
            (m_random.generateDouble() - 0.5) * 0.02 * std::fabs(m_target - m_start);
        // Ease-out curve: from 0 toward 10 kg at half the time, 1-(0.5)² gives 7.5 kg. Jitter is
        // up to ±1% of the move, ±0.1 kg here.
        m_shown = m_start + (m_target - m_start) * (1 - (1 - f) * (1 - f)) + jitter;
    } else if (now < m_noiseUntil) {
        // Noise swings ±0.05 kg around the target.
        m_shown = m_target + (m_random.generateDouble() - 0.5) * 0.1;
    } else if (m_settleUntil != std::numeric_limits<qint64>::max()) {
        m_shown = m_target;
    }
    const double resolution = std::pow(10.0, m_decimals);
    // Rounding here makes weight() equal the value the frames carry.
    m_shown = std::round(m_shown * resolution) / resolution;
    // A polled scale still updates its weight every tick but only sends when polled.
    if (m_format != Format::Polled)
        sendFrame();
}

void ScaleSimulator::sendFrame()
{
    // A pending garbage frame replaces one real frame; the weight frame is not sent this tick.
    if (m_garbageFrames > 0) {
        --m_garbageFrames;
        QByteArray junk;
        // 3 to 30 random bytes.
        const int n = 3 + int(m_random.bounded(28));
        for (int i = 0; i < n; ++i)
            junk += char(m_random.bounded(256));
        // Half the time the junk ends in a frame start with only two digits.
        if (m_random.bounded(2) == 0)
            junk += STX + QByteArray(1, m_stableMark) + "00"; // a frame cut short
        sendRaw(junk);
        return;
    }
    sendRaw(frame(m_shown, stable()));
}

void ScaleSimulator::sendRaw(const QByteArray& bytes)
{
    for (const QPointer<QTcpSocket>& client : std::as_const(m_clients)) {
        // Only sockets still connected are written to.
        if (client && client->state() == QAbstractSocket::ConnectedState)
            client->write(bytes);
    }
    if (m_master >= 0) {
        // A full line (nobody reading) drops the frame, as a serial line would.
        [[maybe_unused]] const ssize_t n =
            ::write(m_master, bytes.constData(), size_t(bytes.size()));
    }
    // Emitted whether or not any client or terminal reader got the bytes.
    emit frameSent(bytes);
}

void ScaleSimulator::onData(const QByteArray& bytes)
{
    emit received(bytes);
    // One chunk answers with one frame however many poll characters it holds. This runs even at
    // rate 0, so a polled scale still answers a silent link.
    if (m_format == Format::Polled && bytes.contains(m_pollChar))
        sendFrame();
}

bool ScaleSimulator::parseSteps(const QString& text, QList<Step>& steps, QString* error)
{
    const QStringList parts =
        text.split(QRegularExpression(QStringLiteral("[;,\\n]")), Qt::SkipEmptyParts);
    for (const QString& raw : parts) {
        const QStringList words = raw.simplified().split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        const QString verb = words[0].toLower();
        const QString argument = words.size() > 1 ? words[1].toLower() : QString();
        // More than two words makes the step unreadable, as in "place 12 kg".
        bool ok = words.size() <= 2;
        double value = 0;
        if (words.size() > 1 && verb != QLatin1String("loop")) {
            bool number = false;
            value = words[1].toDouble(&number);
            ok = ok && number && std::isfinite(value);
        }
        // The kind starts as Loop and is overwritten for any known verb; an unknown verb sets ok
        // to false.
        Step step{Step::Loop, value};
        if (verb == QLatin1String("place") || verb == QLatin1String("settle"))
            step.kind = Step::Place;
        else if (verb == QLatin1String("hold") || verb == QLatin1String("wait") ||
                 verb == QLatin1String("stable"))
            step.kind = Step::Hold;
        else if (verb == QLatin1String("remove"))
            step.kind = Step::Remove;
        else if (verb == QLatin1String("noise"))
            step.kind = Step::Noise;
        else if (verb == QLatin1String("garbage"))
            step.kind = Step::Garbage;
        else if (verb == QLatin1String("drop"))
            step.kind = Step::Drop;
        else if (verb == QLatin1String("rate"))
            step.kind = Step::Rate;
        else if (verb == QLatin1String("loop") && argument.isEmpty())
            step.kind = Step::Loop;
        else if (verb == QLatin1String("loop") && argument == QLatin1String("on"))
            step.kind = Step::LoopOn;
        else if (verb == QLatin1String("loop") && argument == QLatin1String("off"))
            step.kind = Step::LoopOff;
        else
            ok = false;
        const bool takesValue = step.kind == Step::Place || step.kind == Step::Hold ||
                                step.kind == Step::Noise || step.kind == Step::Garbage ||
                                step.kind == Step::Rate;
        // "remove 3" or "drop now" are refused; "loop" takes only "on" or "off" as argument.
        if (words.size() > 1 && !takesValue && step.kind != Step::LoopOn &&
            step.kind != Step::LoopOff)
            ok = false;
        // Place, hold and rate need a value: "place" alone is refused.
        if ((step.kind == Step::Place || step.kind == Step::Hold || step.kind == Step::Rate) &&
            words.size() < 2)
            ok = false;
        // "rate 60" is refused; "rate 0" is accepted and silences the link.
        if (step.kind == Step::Rate && value > MaxRate)
            ok = false;
        // Only a placed load may be negative (an indicator under zero); a time or a count not.
        if (step.kind != Step::Place && value < 0)
            ok = false;
        // The first bad step fails the whole text. Steps appended before it remain in the list,
        // but both callers parse into a fresh list and drop it on failure.
        if (!ok) {
            if (error)
                *error = QStringLiteral("cannot read step \"%1\"").arg(raw.trimmed());
            return false;
        }
        // Bare "noise" means one second and bare "garbage" one frame.
        if ((step.kind == Step::Garbage || step.kind == Step::Noise) && words.size() < 2)
            step.value = 1;
        steps.append(step);
    }
    return true;
}

bool ScaleSimulator::setScript(const QString& script, QString* error)
{
    QList<Step> steps;
    if (!parseSteps(script, steps, error))
        return false;
    // Replaces the script and rewinds it without touching the script timer: a running script
    // continues from the new script's first step at its next timeout.
    m_script = steps;
    m_step = 0;
    return true;
}

bool ScaleSimulator::command(const QString& line, QString* error)
{
    QList<Step> steps;
    if (!parseSteps(line, steps, error))
        return false;
    // Text of only separators, such as ";;", parses to no steps.
    if (steps.isEmpty()) {
        if (error)
            *error = QStringLiteral("empty command");
        return false;
    }
    // Every step is checked before any is applied, so a refused command changes nothing.
    for (const Step& step : std::as_const(steps)) {
        if (step.kind == Step::Hold || step.kind == Step::Loop) {
            if (error)
                *error = QStringLiteral("waits and repeats belong in a script, not in a command");
            return false;
        }
    }
    for (const Step& step : std::as_const(steps))
        applyStep(step);
    return true;
}

void ScaleSimulator::applyStep(const Step& step)
{
    switch (step.kind) {
    case Step::Place:
        place(step.value);
        break;
    case Step::Remove:
        remove();
        break;
    case Step::Garbage:
        garbage(int(step.value));
        break;
    case Step::Drop:
        dropConnections();
        break;
    case Step::Noise:
        // Script values are seconds: 1.5 becomes 1500 ms. Garbage above truncates, so 2.7 frames
        // is 2.
        noise(int(step.value * 1000));
        break;
    case Step::LoopOn:
        setLoop(true);
        break;
    case Step::LoopOff:
        setLoop(false);
        break;
    case Step::Rate:
        setRate(step.value);
        break;
    case Step::Hold:
    // Waits and repeats are timed by runStep; applied directly they do nothing.
    case Step::Loop:
        break;
    }
}

void ScaleSimulator::setLoop(bool on)
{
    if (on == looping())
        return;
    // Stopping leaves the load on the scale as it is.
    if (!on) {
        m_loopTimer.stop();
        m_loopPhase = LoopPhase::Off;
        emit log(QStringLiteral("loop stopped"));
        emit loopPhaseChanged(m_loopPhase);
        return;
    }
    emit log(QStringLiteral("loop started"));
    // A load already on the scale is taken off first, as a person would before the next one.
    m_loopPhase = m_target != 0 ? LoopPhase::Holding : LoopPhase::Pausing;
    advanceLoop();
}

void ScaleSimulator::enterLoopPhase(LoopPhase phase, int milliseconds)
{
    m_loopPhase = phase;
    // A negative time is taken as 0, firing on the next event loop pass.
    m_loopTimer.start(std::max(0, milliseconds));
    emit loopPhaseChanged(phase);
}

void ScaleSimulator::advanceLoop()
{
    switch (m_loopPhase) {
    case LoopPhase::Off:
        return;
    case LoopPhase::Pausing: {
        // Two loads in a row never weigh the same, so a station that refuses a repeated weight
        // takes each of them.
        const int low = int(std::lround(m_loopMinKg * 100));
        // Bounds are kept in hundredths: 8 to 30 kg gives 800 to 3000, and bounded's exclusive
        // upper end is lifted by one so 30.00 can be drawn. A maximum below the minimum collapses
        // to the minimum.
        const int high = std::max(low, int(std::lround(m_loopMaxKg * 100)));
        double kg = m_loopLast;
        // m_loopLast starts at 0, so a first draw of 1 kg or more is taken at once. Otherwise
        // draws repeat until one differs from the last by at least 1 kg, with the twentieth taken
        // whatever it is.
        for (int tries = 0; tries < 20 && std::fabs(kg - m_loopLast) < 1; ++tries)
            kg = double(m_random.bounded(low, high + 1)) / 100;
        m_loopLast = kg;
        place(kg);
        // A full cycle lasts settle, hold, half a settle and pause: with the defaults 800 + 4000 +
        // 400 + 3000 = 8200 ms per load.
        enterLoopPhase(LoopPhase::Placing, m_settleMs);
        return;
    }
    case LoopPhase::Placing:
        enterLoopPhase(LoopPhase::Holding, m_loopHoldMs);
        return;
    case LoopPhase::Holding:
        remove();
        enterLoopPhase(LoopPhase::Removing, m_settleMs / 2);
        return;
    case LoopPhase::Removing:
        enterLoopPhase(LoopPhase::Pausing, m_loopPauseMs);
        return;
    }
}

void ScaleSimulator::startScript()
{
    m_step = 0;
    // The first step runs from the event loop, not inside this call; an empty script does nothing.
    if (!m_script.isEmpty())
        m_scriptTimer.start(0);
}

void ScaleSimulator::runStep()
{
    // Steps without a duration run back to back; a loop starts again after a second.
    for (int guard = 0; guard < 1000 && m_step < m_script.size(); ++guard) {
        const Step step = m_script[m_step++];
        switch (step.kind) {
        case Step::Noise:
            noise(int(step.value * 1000));
            // A noise step both starts the noise and waits for its length before the next step.
            m_scriptTimer.start(int(step.value * 1000));
            return;
        case Step::Hold:
            m_scriptTimer.start(std::max(0, int(step.value * 1000)));
            return;
        case Step::Loop:
            m_step = 0;
            m_scriptTimer.start(1000);
            return;
        case Step::Place:
        case Step::Remove:
        case Step::Garbage:
        case Step::Drop:
        case Step::LoopOn:
        case Step::LoopOff:
        case Step::Rate:
            applyStep(step);
            break;
        }
    }
}

} // namespace zeran::sim
