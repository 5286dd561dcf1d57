// Scale parser figures: messages parsed per second, and the time from a frame written on a
// pseudo-terminal to the new weight, next to a bare read of the same bytes on the same line.
//
//   build/bench/bench_balanca [frames for the latency runs, default 500]

#include "devices/framer.h"
#include "devices/tbalanca.h"
#include "tools/scalesim/scalesim.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSerialPort>
#include <QTextStream>
#include <QTimer>
#include <algorithm>

using zeran::Framer;
using zeran::TBalanca;
using zeran::sim::ScaleSimulator;

namespace {

void configurar(TBalanca& b)
{
    b.PosicaoCaracterEstabilizacao = 2;
    b.CaracterPesoEstavel = QStringLiteral("E");
    b.PosicaoInicioPeso = 3;
    b.TamanhoPeso = 7;
    b.CasasDecimaisPeso = 3;
    b.UtilizaEstabilizacaoBalanca = 1;
}

struct Figures
{
    double median = 0;
    double p95 = 0;
    int lost = 0;
};

Figures figures(QList<double> us, int lost)
{
    std::sort(us.begin(), us.end());
    Figures f;
    f.lost = lost;
    if (!us.isEmpty()) {
        f.median = us[us.size() / 2];
        f.p95 = us[std::min<qsizetype>(us.size() - 1, us.size() * 95 / 100)];
    }
    return f;
}

// Writes frames one at a time and waits (bounded) for done() to turn true after each.
template <typename Setup> Figures latency(ScaleSimulator& sim, int frames, Setup setup)
{
    QList<double> us;
    int lost = 0;
    QElapsedTimer clock;
    bool done = false;
    QEventLoop loop;
    QObject owner; // the run's port and framer go with it, before done and loop do
    auto reset = setup(&owner, [&] {
        done = true;
        loop.quit();
    });
    for (int i = 0; i < frames; ++i) {
        // The weight as the frame carries it (three decimals), so the exact comparison holds.
        const double kg = double(1000 + i) / 1000.0;
        const QByteArray frame = sim.frame(kg, true);
        done = false;
        reset(kg, frame.size());
        clock.start();
        sim.sendRaw(frame);
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        if (!done)
            loop.exec();
        if (done)
            us.append(double(clock.nsecsElapsed()) / 1000.0);
        else
            ++lost;
    }
    return figures(us, lost);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int frames =
        argc > 1 ? std::clamp(QString::fromLatin1(argv[1]).toInt(), 10, 100000) : 500;

    // 1. Parser alone.
    {
        TBalanca b;
        configurar(b);
        const QStringList messages = {QStringLiteral("\x02"
                                                     "E0012345\x03"),
                                      QStringLiteral("\x02"
                                                     "I0012346\x03"),
                                      QStringLiteral("\x02"
                                                     "E00-1234\x03"),
                                      QStringLiteral("garbage")};
        const int n = 2000000;
        QElapsedTimer t;
        t.start();
        double sink = 0;
        for (int i = 0; i < n; ++i) {
            b.processarString(messages[i & 3]);
            sink += b.Peso();
        }
        const double s = double(t.nsecsElapsed()) / 1e9;
        out << "parser: " << qint64(n / s) << " messages/s (" << n << " messages, " << s
            << " s, checksum " << sink << ")" << Qt::endl;
    }

    // 2. Pseudo-terminal: frame written -> new weight, against a bare read of the same bytes.
    ScaleSimulator sim;
    sim.setRate(0);
    QString error;
    const QString pty = sim.openPty(&error);
    if (pty.isEmpty()) {
        out << "no pseudo-terminal: " << error << Qt::endl;
        return 1;
    }

    const auto bareRun = [&](int count) {
        return latency(sim, count, [&](QObject* owner, auto finished) {
            auto* port = new QSerialPort(pty, owner);
            port->setBaudRate(115200);
            port->open(QIODevice::ReadWrite);
            auto expected = std::make_shared<qsizetype>(0);
            auto got = std::make_shared<qsizetype>(0);
            QObject::connect(port, &QSerialPort::readyRead, port, [=] {
                *got += port->readAll().size();
                if (*got >= *expected)
                    finished();
            });
            return [=](double, qsizetype size) {
                *expected = size;
                *got = 0;
            };
        });
    };
    bareRun(50); // warm-up: the first frames pay for page faults and caches
    const Figures bare = bareRun(frames);

    const Figures parsed = latency(sim, frames, [&](QObject* owner, auto finished) {
        auto* port = new QSerialPort(pty, owner);
        port->setBaudRate(115200);
        port->open(QIODevice::ReadWrite);
        auto* framer = new Framer(port);
        framer->setStartString(QStringLiteral("\x02"));
        framer->setStopString(QStringLiteral("\x03"));
        framer->setDevice(port);
        auto balanca = std::make_shared<TBalanca>();
        configurar(*balanca);
        auto expected = std::make_shared<double>(0);
        QObject::connect(framer, &Framer::packet, port, [=](const QString& m) {
            balanca->processarString(m);
            if (balanca->Peso() == *expected)
                finished();
        });
        return [=](double kg, qsizetype) { *expected = kg; };
    });

    out << "pty bare read:        median " << bare.median << " us, p95 " << bare.p95 << " us, lost "
        << bare.lost << " of " << frames << Qt::endl;
    out << "pty frame -> weight:  median " << parsed.median << " us, p95 " << parsed.p95
        << " us, lost " << parsed.lost << " of " << frames << Qt::endl;
    if (bare.median > 0)
        out << "ratio (weight / bare read, medians): " << parsed.median / bare.median << Qt::endl;
    return 0;
}
