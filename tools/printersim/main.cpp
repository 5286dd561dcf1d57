// zeran-printer-sim: a ZPL label printer on a loopback TCP port.
//
//   zeran-printer-sim --folder .local/labels                    the demo's printer on 9100
//   zeran-printer-sim --port 0 --quiet                           prints the free port it took
//   zeran-printer-sim --mode hang --after-jobs 2 --then normal
//   zeran-printer-sim --script "hold 5; mode refuse; hold 10; mode normal"
//   zeran-printer-sim --control .local/sim/printer-ctl
//   zeran-printer-sim --send .local/sim/printer-ctl "mode refuse"    drives the one above
//
// Keys in a terminal: n normal, r refuse, d discard, x drop, h hang, s silent, k keep-open,
// p paper out, u pause, o head open, b ribbon out (each toggles), q quit.
// Signals: SIGUSR1 moves to the next mode, SIGUSR2 back to normal; SIGINT and SIGTERM quit.

#include "tools/printersim/printercontrol.h"
#include "tools/printersim/printersim.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>
#include <csignal>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

using zeran::sim::PrinterControl;
using zeran::sim::PrinterSimulator;

namespace {

// The terminal settings from before raw mode, written back by restoreTerminal; g_terminalRaw says
// whether there is anything to write back, so a second restore does nothing.
termios g_savedTerminal{};
bool g_terminalRaw = false;
// Self-pipe: signal handlers write the signal number into end 1, and a socket notifier on end 0
// acts on it inside the event loop; both ends are -1 until pipe2 succeeds.
int g_signalPipe[2] = {-1, -1};

// Called both through atexit and after the event loop returns; clearing g_terminalRaw turns the
// second call into a no-op.
void restoreTerminal()
{
    if (g_terminalRaw)
        tcsetattr(STDIN_FILENO, TCSANOW, &g_savedTerminal);
    g_terminalRaw = false;
}

// Only a byte through a pipe: the event loop does the rest.
void onSignal(int signal)
{
    // A signal number fits in one char, so the reader can tell SIGUSR1, SIGUSR2 and the quitting
    // signals apart; write is async-signal-safe where nothing in Qt is, and the pipe is
    // non-blocking, so a full pipe drops the byte instead of stalling the handler.
    const char c = char(signal);
    (void)!::write(g_signalPipe[1], &c, 1);
}

// Keys are read only when stdin is a terminal and this process is in its foreground group, because
// job control stops a background process that reads or changes its terminal.
bool keysAvailable()
{
    return isatty(STDIN_FILENO) && tcgetpgrp(STDIN_FILENO) == getpgrp();
}

} // namespace

// Options are parsed and checked before anything is served: usage errors exit with 2, and failures
// to create the folder, listen or open a channel exit with 1. Otherwise the event loop's result is
// returned after the terminal is restored and the simulator shut down.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zeran-printer-sim"));

    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Plays a ZPL label printer on loopback TCP."));
    cli.addHelpOption();
    // Port 0 asks the kernel for any free port; the port actually taken is what gets printed on
    // stdout once listening succeeds.
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("TCP port on 127.0.0.1 (0: a free one)."),
                                  QStringLiteral("n"), QStringLiteral("9100"));
    const QCommandLineOption folder(QStringLiteral("folder"),
                                    QStringLiteral("Where jobs, labels and index.tsv land."),
                                    QStringLiteral("path"), QStringLiteral(".local/labels"));
    const QCommandLineOption mode(QStringLiteral("mode"),
                                  QStringLiteral("normal, refuse, discard, drop, hang, silent or "
                                                 "keep-open."),
                                  QStringLiteral("name"), QStringLiteral("normal"));
    // Only used in drop mode: the connection is reset once this many bytes in total have arrived,
    // and 0 resets it on the first readable event.
    const QCommandLineOption dropAfter(QStringLiteral("drop-after"),
                                       QStringLiteral("Bytes read before a reset (drop mode)."),
                                       QStringLiteral("n"), QStringLiteral("100"));
    const QCommandLineOption paperOut(QStringLiteral("paper-out"),
                                      QStringLiteral("Report paper out."));
    const QCommandLineOption pause(QStringLiteral("pause"), QStringLiteral("Report pause."));
    const QCommandLineOption headOpen(QStringLiteral("head-open"),
                                      QStringLiteral("Report head open."));
    const QCommandLineOption ribbonOut(QStringLiteral("ribbon-out"),
                                       QStringLiteral("Report ribbon out."));
    // Counts jobs stored from now on; after that many, the simulator switches to the mode of
    // --then, which defaults to normal.
    const QCommandLineOption afterJobs(QStringLiteral("after-jobs"),
                                       QStringLiteral("Change to --then after this many jobs."),
                                       QStringLiteral("n"));
    const QCommandLineOption then(QStringLiteral("then"),
                                  QStringLiteral("The mode --after-jobs changes to."),
                                  QStringLiteral("name"), QStringLiteral("normal"));
    const QCommandLineOption idle(QStringLiteral("idle-limit"),
                                  QStringLiteral("Quit after this many seconds without traffic."),
                                  QStringLiteral("s"));
    const QCommandLineOption jobLimit(QStringLiteral("job-limit"),
                                      QStringLiteral("Quit after this many jobs."),
                                      QStringLiteral("n"));
    const QCommandLineOption script(
        QStringLiteral("script"),
        QStringLiteral("Commands and \"hold SECONDS\", separated by ';'."),
        QStringLiteral("steps"));
    const QCommandLineOption quiet(QStringLiteral("quiet"),
                                   QStringLiteral("Print nothing but errors and the port."));
    const QCommandLineOption noKeys(QStringLiteral("no-keys"), QStringLiteral("Do not read keys."));
    const QCommandLineOption control(
        QStringLiteral("control"),
        QStringLiteral("Take commands one a line on a local socket at this path (owner only)."),
        QStringLiteral("path"));
    const QCommandLineOption send(
        QStringLiteral("send"),
        QStringLiteral("Send the commands given (or read from stdin) to the simulator listening "
                       "at this path, print its answers and quit."),
        QStringLiteral("path"));
    cli.addOptions({port, folder, mode, dropAfter, paperOut, pause, headOpen, ribbonOut, afterJobs,
                    then, idle, jobLimit, script, quiet, noKeys, control, send});
    cli.addPositionalArgument(QStringLiteral("commands"),
                              QStringLiteral("With --send: commands, one an argument."));
    cli.process(app);

    QTextStream err(stderr);
    QTextStream out(stdout);
    // Client mode: nothing is served, and the commands go to a simulator started elsewhere with
    // --control. Answers received are printed even when send fails, and the exit code is 0 only
    // when it succeeds.
    if (cli.isSet(send)) {
        QStringList lines = cli.positionalArguments();
        if (lines.isEmpty()) {
            // Without positional commands, each stdin line is one command, up to end of input.
            QTextStream in(stdin);
            while (!in.atEnd())
                lines.append(in.readLine());
        }
        QStringList answers;
        QString error;
        const bool ok = PrinterControl::send(cli.value(send), lines, &answers, &error);
        for (const QString& answer : std::as_const(answers))
            out << answer << Qt::endl;
        if (!error.isEmpty())
            err << error << Qt::endl;
        return ok ? 0 : 1;
    }
    // Positional commands mean nothing without --send, so they are refused instead of ignored.
    if (!cli.positionalArguments().isEmpty()) {
        err << "commands are given with --send" << Qt::endl;
        return 2;
    }

    PrinterSimulator sim;
    const bool isQuiet = cli.isSet(quiet);
    // The log goes to stderr so that stdout carries only the port line.
    if (!isQuiet)
        QObject::connect(&sim, &PrinterSimulator::log, &app,
                         [&](const QString& line) { err << line << Qt::endl; });
    // finished comes from the idle limit or the job limit and ends the event loop.
    QObject::connect(&sim, &PrinterSimulator::finished, &app, &QCoreApplication::quit);

    PrinterSimulator::Mode m{};
    PrinterSimulator::Mode next{};
    // Both modes are checked before anything is opened, so a typo in --then fails at start instead
    // of at the moment of the switch.
    if (!PrinterSimulator::parseMode(cli.value(mode), m) ||
        !PrinterSimulator::parseMode(cli.value(then), next)) {
        err << "unknown mode" << Qt::endl;
        return 2;
    }
    bool ok = false;
    const qint64 drop = cli.value(dropAfter).toLongLong(&ok);
    if (!ok || drop < 0) {
        err << "bad --drop-after" << Qt::endl;
        return 2;
    }
    sim.setDropAfter(drop);
    // The flags only change the fields of the status answer to ~HS; jobs are stored whatever they
    // say.
    PrinterSimulator::Flags flags;
    flags.paperOut = cli.isSet(paperOut);
    flags.pause = cli.isSet(pause);
    flags.headOpen = cli.isSet(headOpen);
    flags.ribbonOut = cli.isSet(ribbonOut);
    sim.setFlags(flags);
    if (cli.isSet(afterJobs)) {
        const int n = cli.value(afterJobs).toInt(&ok);
        // Zero would never fire, since the countdown switches when it falls from 1 to 0.
        if (!ok || n < 1) {
            err << "bad --after-jobs" << Qt::endl;
            return 2;
        }
        sim.setModeAfterJobs(n, next);
    }
    if (cli.isSet(jobLimit))
        sim.setJobLimit(cli.value(jobLimit).toInt());
    QString error;
    // An empty --folder keeps jobs in memory only; otherwise the folder is created owner-only and
    // numbering resumes after its highest job file.
    if (!sim.setOutputFolder(cli.value(folder), &error)) {
        err << error << Qt::endl;
        return 1;
    }
    const int p = cli.value(port).toInt(&ok);
    // The range is checked before the cast to quint16, which would otherwise wrap, turning 65536
    // into 0 and quietly taking a free port.
    if (!ok || p < 0 || p > 65535 || !sim.listen(quint16(p), &error)) {
        err << "cannot serve on 127.0.0.1:" << cli.value(port) << ": " << error << Qt::endl;
        return 1;
    }
    // With --port 0 this is the kernel's choice, read back after bind.
    out << sim.port() << Qt::endl; // the only line on stdout: scripts read it
    if (!isQuiet)
        err << "labels land in " << sim.outputFolder() << Qt::endl;
    // Set after listening: in refuse mode the socket closes again at once, but its port is now
    // fixed, so leaving refuse reopens that same port even when 0 was asked.
    sim.setMode(m);
    if (cli.isSet(idle))
        sim.setIdleLimit(int(cli.value(idle).toDouble() * 1000));
    if (cli.isSet(script)) {
        // The whole script is validated first, so a bad step exits with 2 before anything runs;
        // startScript then runs the steps up to the first hold at once.
        if (!sim.setScript(cli.value(script), &error)) {
            err << error << Qt::endl;
            return 2;
        }
        sim.startScript();
    }
    // Built even without --control, but it serves only once listen succeeds; its commands reach
    // sim through PrinterSimulator::command.
    PrinterControl controlChannel(&sim);
    if (cli.isSet(control)) {
        if (!controlChannel.listen(cli.value(control), &error)) {
            err << "no control channel: " << error << Qt::endl;
            return 1;
        }
        if (!isQuiet)
            err << "commands on " << controlChannel.path() << Qt::endl;
    }

    // O_NONBLOCK lets the reader below drain the pipe until read fails, and keeps the handler from
    // blocking when the pipe is full.
    if (::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        err << "no signal pipe" << Qt::endl;
        return 1;
    }
    QSocketNotifier sinais{qintptr(g_signalPipe[0]), QSocketNotifier::Read};
    // Several signals may arrive before the loop runs, so every waiting byte is handled. SIGUSR1
    // steps to the next of the seven modes and wraps back to the first; any byte other than
    // SIGUSR1 and SIGUSR2 comes from SIGINT or SIGTERM and ends the loop.
    QObject::connect(&sinais, &QSocketNotifier::activated, &app, [&sim] {
        char c = 0;
        while (::read(g_signalPipe[0], &c, 1) == 1) {
            if (c == SIGUSR1)
                sim.setMode(PrinterSimulator::Mode((int(sim.mode()) + 1) % 7));
            else if (c == SIGUSR2)
                sim.setMode(PrinterSimulator::Mode::Normal);
            else
                QCoreApplication::quit();
        }
    });
    // Handlers are installed only after the pipe exists, so onSignal never writes to an fd of -1.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::signal(SIGUSR1, onSignal);
    std::signal(SIGUSR2, onSignal);
    // Ignored so that writing to a peer that has closed fails with an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    if (!cli.isSet(noKeys) && keysAvailable()) {
        tcgetattr(STDIN_FILENO, &g_savedTerminal);
        termios raw = g_savedTerminal;
        // Without ICANON a key is delivered without Enter, and without ECHO it is not shown; VMIN
        // 1 with VTIME 0 makes each read return as soon as one byte is there.
        raw.c_lflag &= ~tcflag_t(ICANON | ECHO);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        tcsetattr(STDIN_FILENO, TCSANOW, &raw);
        g_terminalRaw = true;
        // atexit restores the terminal even when the process ends through exit instead of
        // returning from main.
        std::atexit(restoreTerminal);
        auto* keys = new QSocketNotifier(qintptr(STDIN_FILENO), QSocketNotifier::Read, &app);
        QObject::connect(keys, &QSocketNotifier::activated, &app, [&sim, keys] {
            char c = 0;
            // End of input or an error: the notifier is switched off, since it would otherwise
            // fire again at once for ever.
            if (::read(STDIN_FILENO, &c, 1) != 1) {
                keys->setEnabled(false);
                return;
            }
            // Each entry is the key, a colon and the mode name, and the name after the colon goes
            // to command, so a key press takes the same path as a control-channel command.
            static const QString modes[] = {
                QStringLiteral("n:normal"),   QStringLiteral("r:refuse"),
                QStringLiteral("d:discard"),  QStringLiteral("x:drop"),
                QStringLiteral("h:hang"),     QStringLiteral("s:silent"),
                QStringLiteral("k:keep-open")};
            for (const QString& entry : modes) {
                if (entry[0] == QLatin1Char(c)) {
                    sim.command(QStringLiteral("mode ") + entry.mid(2));
                    return;
                }
            }
            // Flag keys toggle a copy of the current flags, which is then set as a whole; any
            // other key falls to default and changes nothing.
            PrinterSimulator::Flags f = sim.flags();
            switch (c) {
            case 'p':
                f.paperOut = !f.paperOut;
                break;
            case 'u':
                f.pause = !f.pause;
                break;
            case 'o':
                f.headOpen = !f.headOpen;
                break;
            case 'b':
                f.ribbonOut = !f.ribbonOut;
                break;
            case 'q':
                QCoreApplication::quit();
                return;
            default:
                return;
            }
            sim.setFlags(f);
        });
        if (!isQuiet)
            err << "keys: n r d x h s k modes; p u o b flags; q quit" << Qt::endl;
    }
    const int rc = app.exec();
    // Restored here as well as through atexit, where the cleared flag then makes the call do
    // nothing; shutdown closes the listening socket and every held connection.
    restoreTerminal();
    sim.shutdown();
    return rc;
}
