// zeran-scale-sim: an industrial scale on a loopback TCP port or on a pseudo-terminal.
//
//   zeran-scale-sim --tcp 127.0.0.1:4001 --quiet          the demo station's scale
//   zeran-scale-sim --pty --format toledo --rate 10        prints the pty path to use as PORTA
//   zeran-scale-sim --tcp 127.0.0.1:4001 --script "place 12.5; hold 3; remove; hold 2; loop"
//   zeran-scale-sim --tcp 127.0.0.1:4001 --loop --control .local/sim/scale-ctl
//   zeran-scale-sim --send .local/sim/scale-ctl "loop off" "place 12.5"   drives the one above
//
// In a terminal: "+" or "p" places a load (--load kg, or a random one), "-" or "r" removes it,
// "n" noise for a second, "g" garbage bytes, "d" drops the connections, "q" quits.

#include "tools/scalesim/scalecontrol.h"
#include "tools/scalesim/scalesim.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>
#include <csignal>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

using zeran::sim::ScaleControl;
using zeran::sim::ScaleSimulator;

namespace {

// Holds the terminal settings saved before stdin switches to raw mode; restoreTerminal writes them
// back.
termios g_savedTerminal{};
// Set only after the switch, so restoreTerminal touches the terminal only when raw mode was
// actually applied.
bool g_terminalRaw = false;

// Runs both after exec returns and through atexit. Clearing the flag makes the second call do
// nothing.
void restoreTerminal()
{
    if (g_terminalRaw)
        tcsetattr(STDIN_FILENO, TCSANOW, &g_savedTerminal);
    g_terminalRaw = false;
}

// Handles SIGINT and SIGTERM by asking the event loop to stop, so main reaches restoreTerminal and
// returns app's exit code.
void onSignal(int)
{
    QCoreApplication::quit();
}

// Keys only when this process owns the terminal in the foreground: a background job that read
// the terminal would be stopped by the shell.
bool keysAvailable()
{
    // tcgetpgrp matches getpgrp only when this process group is the terminal's foreground group.
    return isatty(STDIN_FILENO) && tcgetpgrp(STDIN_FILENO) == getpgrp();
}

} // namespace

// Parses the options and either acts as a one-shot --send client, or sets up the scale simulator,
// its transports and optional keys and control channel and then runs until quit. Exit code 2 marks
// a usage error and 1 a transport or channel that could not be opened.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zeran-scale-sim"));

    QCommandLineParser cli;
    cli.setApplicationDescription(
        QStringLiteral("Plays an industrial scale for weighing stations."));
    cli.addHelpOption();
    const QCommandLineOption tcp(QStringLiteral("tcp"),
                                 QStringLiteral("Serve on a loopback address."),
                                 QStringLiteral("host:port"));
    const QCommandLineOption pty(QStringLiteral("pty"),
                                 QStringLiteral("Open a pseudo-terminal and print its path."));
    const QCommandLineOption format(QStringLiteral("format"),
                                    QStringLiteral("generic, toledo, prt2 or poll."),
                                    QStringLiteral("name"), QStringLiteral("generic"));
    const QCommandLineOption rate(QStringLiteral("rate"), QStringLiteral("Frames per second."),
                                  QStringLiteral("n"), QStringLiteral("5"));
    const QCommandLineOption decimals(QStringLiteral("decimals"),
                                      QStringLiteral("Implied decimals."), QStringLiteral("n"),
                                      QStringLiteral("3"));
    const QCommandLineOption marks(QStringLiteral("marks"),
                                   QStringLiteral("Stable and moving characters, e.g. EI."),
                                   QStringLiteral("two characters"), QStringLiteral("EI"));
    const QCommandLineOption pollChar(QStringLiteral("poll-char"),
                                      QStringLiteral("Character code that asks for a weight."),
                                      QStringLiteral("code"), QStringLiteral("5"));
    const QCommandLineOption script(
        QStringLiteral("script"),
        QStringLiteral("Steps: place KG, hold S, remove, noise S, "
                       "garbage N, drop, rate N (0: silent), loop (separated by ';')."),
        QStringLiteral("steps"));
    const QCommandLineOption load(QStringLiteral("load"),
                                  QStringLiteral("Weight the + key places."), QStringLiteral("kg"));
    const QCommandLineOption weight(QStringLiteral("weight"),
                                    QStringLiteral("Start with this stable weight."),
                                    QStringLiteral("kg"), QStringLiteral("0"));
    const QCommandLineOption quiet(QStringLiteral("quiet"),
                                   QStringLiteral("Print nothing but errors."));
    const QCommandLineOption noKeys(QStringLiteral("no-keys"), QStringLiteral("Do not read keys."));
    const QCommandLineOption loop(
        QStringLiteral("loop"),
        QStringLiteral("Play loads by itself: place, settle, hold, remove, pause, again."));
    const QCommandLineOption control(
        QStringLiteral("control"),
        QStringLiteral(
            "Take commands (the script's steps, \"loop on\", \"loop off\") one a line on "
            "a local socket at this path, for the owner only."),
        QStringLiteral("path"));
    const QCommandLineOption send(
        QStringLiteral("send"),
        QStringLiteral("Send the commands given (or read from stdin) to the simulator listening at "
                       "this path, print its answers and quit."),
        QStringLiteral("path"));
    cli.addOptions({tcp, pty, format, rate, decimals, marks, pollChar, script, load, weight, quiet,
                    noKeys, loop, control, send});
    cli.addPositionalArgument(QStringLiteral("commands"),
                              QStringLiteral("With --send: commands, one an argument."));
    cli.process(app);

    QTextStream err(stderr);
    QTextStream out(stdout);
    // The --send path returns before any simulator exists, so no port, pty or terminal change
    // happens in client mode.
    if (cli.isSet(send)) {
        QStringList lines = cli.positionalArguments();
        // Without positional commands, each line of stdin up to end of input is one command.
        if (lines.isEmpty()) {
            QTextStream in(stdin);
            while (!in.atEnd())
                lines.append(in.readLine());
        }
        QStringList answers;
        QString error;
        const bool ok = ScaleControl::send(cli.value(send), lines, &answers, &error);
        // Answers received before a failure are still printed, then the error; the exit code tells
        // success from failure.
        for (const QString& answer : std::as_const(answers))
            out << answer << Qt::endl;
        if (!error.isEmpty())
            err << error << Qt::endl;
        return ok ? 0 : 1;
    }
    // Positional arguments only mean something with --send, so here they are a usage error.
    if (!cli.positionalArguments().isEmpty()) {
        err << "commands are given with --send" << Qt::endl;
        return 2;
    }
    // Both options drive loads on their own, so the two are mutually exclusive.
    if (cli.isSet(loop) && cli.isSet(script)) {
        err << "give --loop or --script, not both" << Qt::endl;
        return 2;
    }
    ScaleSimulator sim;
    const bool isQuiet = cli.isSet(quiet);
    // Log lines go to stderr, which keeps stdout free for the pty path.
    if (!isQuiet)
        QObject::connect(&sim, &ScaleSimulator::log, &app,
                         [&](const QString& line) { err << line << Qt::endl; });

    ScaleSimulator::Format f{};
    if (!ScaleSimulator::parseFormat(cli.value(format), f)) {
        err << "unknown format " << cli.value(format) << Qt::endl;
        return 2;
    }
    sim.setFormat(f);
    bool ok = false;
    const double r = cli.value(rate).toDouble(&ok);
    if (!ok || r < 0 || r > 1000) {
        err << "bad rate" << Qt::endl;
        return 2;
    }
    sim.setRate(r);
    // Out-of-range decimals are clamped, not rejected: 9 becomes 6 and -1 becomes 0. A non-number
    // reads as 0.
    sim.setDecimals(std::clamp(cli.value(decimals).toInt(), 0, 6));
    const QByteArray m = cli.value(marks).toLatin1();
    // Marks of any length other than two are ignored, and setMarks is not called.
    if (m.size() == 2)
        sim.setMarks(m[0], m[1]);
    // The option is a character code, not a character: the default 5 sets byte 5, and a non-number
    // gives byte 0.
    sim.setPollCharacter(char(cli.value(pollChar).toInt()));
    // A weight that does not parse reads as 0.
    sim.setWeight(cli.value(weight).toDouble(), true);

    // At least one transport is required, and both may be served at the same time.
    if (!cli.isSet(tcp) && !cli.isSet(pty)) {
        err << "give --tcp host:port and/or --pty" << Qt::endl;
        return 2;
    }
    if (cli.isSet(tcp)) {
        const QString spec = cli.value(tcp);
        const qsizetype colon = spec.lastIndexOf(u':');
        const QHostAddress address(spec.left(colon));
        const int port = spec.mid(colon + 1).toInt();
        QString error;
        // listenTcp runs only when the parsing checks pass. If one of those fails, error stays
        // empty and the message ends after the colon.
        if (colon <= 0 || address.isNull() || port < 1 || port > 65535 ||
            !sim.listenTcp(address, quint16(port), &error)) {
            err << "cannot serve on " << spec << ": " << error << Qt::endl;
            return 1;
        }
        if (!isQuiet)
            err << "serving on " << spec << Qt::endl;
    }
    if (cli.isSet(pty)) {
        QString error;
        // An empty path means the pseudo-terminal could not be opened.
        const QString path = sim.openPty(&error);
        if (path.isEmpty()) {
            err << "cannot open a pseudo-terminal: " << error << Qt::endl;
            return 1;
        }
        out << path << Qt::endl; // the only line on stdout: scripts read it
    }
    if (cli.isSet(script)) {
        QString error;
        // A script that does not parse exits with 2 before the event loop ever starts.
        if (!sim.setScript(cli.value(script), &error)) {
            err << error << Qt::endl;
            return 2;
        }
        sim.startScript();
    }
    if (cli.isSet(loop))
        sim.setLoop(true);
    // The channel object always exists but listens only when --control is given.
    ScaleControl controlChannel(&sim);
    if (cli.isSet(control)) {
        QString error;
        if (!controlChannel.listen(cli.value(control), &error)) {
            err << "no control channel: " << error << Qt::endl;
            return 1;
        }
        if (!isQuiet)
            err << "commands on " << controlChannel.path() << Qt::endl;
    }

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // Ignoring SIGPIPE makes a write to a client that has closed return an error instead of ending
    // the process.
    std::signal(SIGPIPE, SIG_IGN);

    QSocketNotifier* keys = nullptr;
    // Keys are read only without --no-keys and when this process is the terminal's foreground job.
    if (!cli.isSet(noKeys) && keysAvailable()) {
        tcgetattr(STDIN_FILENO, &g_savedTerminal);
        termios raw = g_savedTerminal;
        // Clearing ICANON and ECHO delivers each key at once, without Enter and without echo. VMIN
        // 1 and VTIME 0 make a read wait for exactly one byte.
        raw.c_lflag &= ~tcflag_t(ICANON | ECHO);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        tcsetattr(STDIN_FILENO, TCSANOW, &raw);
        g_terminalRaw = true;
        // Registered so the terminal is also restored when the process leaves through exit()
        // instead of returning from main.
        std::atexit(restoreTerminal);
        // -1 marks a missing --load. Because the check below is fixedLoad > 0, a --load of 0 or
        // less also falls back to a random load.
        const double fixedLoad = cli.isSet(load) ? cli.value(load).toDouble() : -1;
        keys = new QSocketNotifier(qintptr(STDIN_FILENO), QSocketNotifier::Read, &app);
        QObject::connect(keys, &QSocketNotifier::activated, &app, [&sim, fixedLoad, keys] {
            char c = 0;
            // End of input or a read error disables the notifier so it stops firing on a
            // descriptor that has nothing left to deliver.
            if (::read(STDIN_FILENO, &c, 1) != 1) {
                keys->setEnabled(false);
                return;
            }
            switch (c) {
            case '+':
            case 'p':
                // bounded(25000) gives 0 to 24999; divided by 1000 and plus 5, that is a load from
                // 5.000 to 29.999.
                sim.place(fixedLoad > 0 ? fixedLoad
                                        : 5 + QRandomGenerator::global()->bounded(25000) / 1000.0);
                break;
            case '-':
            case 'r':
                sim.remove();
                break;
            case 'n':
                sim.noise(1000);
                break;
            case 'g':
                sim.garbage(3);
                break;
            case 'd':
                sim.dropConnections();
                break;
            case 'q':
                QCoreApplication::quit();
                break;
            default:
                break;
            }
        });
        if (!isQuiet)
            err << "keys: + place, - remove, n noise, g garbage, d drop, q quit" << Qt::endl;
    }
    // A normal quit restores the terminal here, and the atexit call later finds the flag cleared.
    const int rc = app.exec();
    restoreTerminal();
    return rc;
}
