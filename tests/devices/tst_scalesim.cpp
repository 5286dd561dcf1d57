#include "tests/support/testsupport.h"
#include "tools/scalesim/scalecontrol.h"
#include "tools/scalesim/scalesim.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <atomic>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using zeran::sim::ScaleControl;
using zeran::sim::ScaleSimulator;

namespace {

// A generic frame as the station reads it: stability mark and weight in kg.
struct Leitura
{
    bool estavel = false;
    double kg = 0;
};

Leitura ler(const QByteArray& frame)
{
    Leitura l;
    if (frame.size() == 10 && frame[0] == '\x02' && frame[9] == '\x03') {
        l.estavel = frame[1] == 'E';
        l.kg = frame.mid(2, 7).toDouble() / 1000;
    }
    return l;
}

mode_t modo(const QString& path)
{
    struct stat info
    {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

// A simulator fast enough for a test: 50 frames a second, short settling, hold and pause.
void rapido(ScaleSimulator& sim)
{
    sim.setRate(50);
    sim.setSettleMilliseconds(200);
    sim.setLoopTimes(400, 300);
}

} // namespace

class TestScaleSim : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Sends one line on a connection and waits for its one-line answer.
    static QString enviar(QLocalSocket& socket, const QString& line)
    {
        socket.write(line.toUtf8() + '\n');
        if (!QTest::qWaitFor([&] { return socket.canReadLine(); }, 3000))
            return QStringLiteral("<no answer>");
        return QString::fromUtf8(socket.readLine()).trimmed();
    }

    QString pasta(const char* nome) const { return m_dir.filePath(QString::fromLatin1(nome)); }

private slots:
    // The loop plays a line by itself: a load moving then stable, held, removed to a stable
    // zero, and the next load different from the one before.
    void loopPlacesHoldsAndRemovesInOrder()
    {
        ScaleSimulator sim;
        rapido(sim);
        QList<ScaleSimulator::LoopPhase> fases;
        connect(&sim, &ScaleSimulator::loopPhaseChanged, this,
                [&](ScaleSimulator::LoopPhase f) { fases.append(f); });
        // Runs of frames: 'm' moving, 'S' a stable load, 'z' a stable zero.
        QString runs;
        QList<double> cargas;
        connect(&sim, &ScaleSimulator::frameSent, this, [&](const QByteArray& frame) {
            const Leitura l = ler(frame);
            const QChar c = !l.estavel ? u'm' : l.kg == 0 ? u'z' : u'S';
            if (c == u'S' && (runs.isEmpty() || runs.back() != u'S'))
                cargas.append(l.kg);
            if (runs.isEmpty() || runs.back() != c)
                runs.append(c);
        });
        sim.setLoop(true);
        QVERIFY(sim.looping());
        QTRY_VERIFY_WITH_TIMEOUT(cargas.size() >= 3, 15000);

        using F = ScaleSimulator::LoopPhase;
        const QList<F> ciclo{F::Placing, F::Holding, F::Removing, F::Pausing};
        QVERIFY(fases.size() >= 8);
        for (qsizetype i = 0; i < fases.size(); ++i)
            QCOMPARE(fases[i], ciclo[i % 4]);
        // Each load settles from moving frames and goes back to zero the same way.
        QVERIFY2(runs.contains(QStringLiteral("mSmzmSmz")), qPrintable(runs));
        for (qsizetype i = 0; i < cargas.size(); ++i) {
            QVERIFY2(cargas[i] >= 8 && cargas[i] <= 30, qPrintable(QString::number(cargas[i])));
            if (i > 0)
                QVERIFY(std::abs(cargas[i] - cargas[i - 1]) >= 1);
        }
    }

    // Driven from the channel: "loop off" and a known load, which the frames show and keep
    // however long the loop would have held it.
    void controlPlacesAKnownLoadThatStays()
    {
        ScaleSimulator sim;
        rapido(sim);
        sim.setLoop(true);
        ScaleControl control(&sim);
        QString error;
        QVERIFY2(control.listen(pasta("c1/ctl"), &error), qPrintable(error));

        QLocalSocket socket;
        socket.connectToServer(control.path());
        QVERIFY(socket.waitForConnected(3000));
        QCOMPARE(enviar(socket, QStringLiteral("loop off")), QStringLiteral("ok"));
        QCOMPARE(enviar(socket, QStringLiteral("place 12.500")), QStringLiteral("ok"));
        QVERIFY(!sim.looping());

        Leitura ultima;
        connect(&sim, &ScaleSimulator::frameSent, this,
                [&](const QByteArray& frame) { ultima = ler(frame); });
        QTRY_VERIFY_WITH_TIMEOUT(ultima.estavel && ultima.kg == 12.5, 5000);

        // Longer than the loop's hold and pause together: every frame still the same load.
        int outras = 0;
        connect(&sim, &ScaleSimulator::frameSent, this, [&](const QByteArray& frame) {
            const Leitura l = ler(frame);
            if (!l.estavel || l.kg != 12.5)
                ++outras;
        });
        QTest::qWait(1500);
        QCOMPARE(outras, 0);
        QCOMPARE(sim.load(), 12.5);

        // The loop comes back on command and takes the load off first.
        QCOMPARE(enviar(socket, QStringLiteral("loop on")), QStringLiteral("ok"));
        QVERIFY(sim.looping());
        QTRY_COMPARE_WITH_TIMEOUT(sim.load(), 0.0, 3000);
    }

    // "rate 0" is a silent link: the station's connection stays open and gets not one byte,
    // even when a load is placed meanwhile; "rate N" brings the frames back with the load as it
    // is by then.
    void rateZeroSilencesTheLinkKeepingItOpen()
    {
        ScaleSimulator sim;
        rapido(sim);
        sim.setWeight(3.0, true);
        QVERIFY(sim.listenTcp(QHostAddress::LocalHost, 0));
        ScaleControl control(&sim);
        QVERIFY(control.listen(pasta("c5/ctl")));
        QLocalSocket canal;
        canal.connectToServer(control.path());
        QVERIFY(canal.waitForConnected(3000));

        QTcpSocket estacao;
        estacao.connectToHost(QHostAddress::LocalHost, sim.tcpPort());
        QVERIFY(estacao.waitForConnected(3000));
        QTRY_VERIFY_WITH_TIMEOUT(estacao.bytesAvailable() > 0, 3000);

        QCOMPARE(enviar(canal, QStringLiteral("rate 0")), QStringLiteral("ok"));
        QCOMPARE(sim.rate(), 0.0);
        QTest::qWait(100); // frames already on their way
        estacao.readAll();
        int quadros = 0;
        connect(&sim, &ScaleSimulator::frameSent, this, [&] { ++quadros; });
        QCOMPARE(enviar(canal, QStringLiteral("place 7.5")), QStringLiteral("ok"));
        QTest::qWait(600); // thirty frames' time at the former rate
        QCOMPARE(quadros, 0);
        QCOMPARE(estacao.bytesAvailable(), 0);
        QCOMPARE(estacao.state(), QAbstractSocket::ConnectedState);
        QCOMPARE(sim.clientCount(), 1);

        Leitura ultima;
        connect(&estacao, &QTcpSocket::readyRead, this, [&] {
            const QByteArray bytes = estacao.readAll();
            const qsizetype inicio = bytes.lastIndexOf('\x02', bytes.size() - 10);
            if (inicio >= 0)
                ultima = ler(bytes.mid(inicio, 10));
        });
        QCOMPARE(enviar(canal, QStringLiteral("rate 20")), QStringLiteral("ok"));
        QTRY_VERIFY_WITH_TIMEOUT(ultima.estavel && ultima.kg == 7.5, 3000);
    }

    void badCommandChangesNothing_data()
    {
        QTest::addColumn<QString>("linha");
        QTest::newRow("unknown verb") << "weigh 5";
        QTest::newRow("place without a weight") << "place";
        QTest::newRow("weight not a number") << "place abc";
        QTest::newRow("weight with a unit") << "place 12.5 kg";
        QTest::newRow("weight not finite") << "place nan";
        QTest::newRow("negative noise") << "noise -1";
        QTest::newRow("a wait") << "hold 3";
        QTest::newRow("a repeat") << "loop";
        QTest::newRow("loop neither on nor off") << "loop maybe";
        QTest::newRow("good step before a bad one") << "loop off; place 5; bogus";
        QTest::newRow("rate without a number") << "rate";
        QTest::newRow("negative rate") << "rate -1";
        QTest::newRow("rate above what a command may ask") << "rate 51";
        QTest::newRow("rate with a unit") << "rate 5 fps";
    }

    void badCommandChangesNothing()
    {
        QFETCH(QString, linha);
        ScaleSimulator sim;
        rapido(sim);
        sim.setLoopTimes(60000, 60000);
        sim.setLoop(true);
        QTRY_COMPARE(sim.loopPhase(), ScaleSimulator::LoopPhase::Holding);
        const double antes = sim.load();
        ScaleControl control(&sim);
        QVERIFY(control.listen(pasta("c2/ctl")));

        QLocalSocket socket;
        socket.connectToServer(control.path());
        QVERIFY(socket.waitForConnected(3000));
        const QString resposta = enviar(socket, linha);
        QVERIFY2(resposta.startsWith(QStringLiteral("error: ")), qPrintable(resposta));
        QVERIFY(!socket.canReadLine()); // one line, nothing more
        QCOMPARE(sim.load(), antes);
        QCOMPARE(sim.loopPhase(), ScaleSimulator::LoopPhase::Holding);
        QCOMPARE(sim.rate(), 50.0);
        // The connection stays usable.
        QCOMPARE(enviar(socket, QStringLiteral("remove")), QStringLiteral("ok"));
        QCOMPARE(sim.load(), 0.0);
    }

    // The client mode's side, from another thread as it would be from another process: one
    // answer a command, blank lines skipped, false when any command was refused.
    void clientSendsEachLineAndReadsItsAnswer()
    {
        ScaleSimulator sim;
        ScaleControl control(&sim);
        QVERIFY(control.listen(pasta("c5/ctl")));
        std::atomic<bool> pronto{false};
        bool ok = true;
        QStringList respostas;
        std::thread cliente([&] {
            ok = ScaleControl::send(control.path(),
                                    {QStringLiteral("place 4"), QString(), QStringLiteral("bogus"),
                                     QStringLiteral("place 6.5")},
                                    &respostas);
            pronto = true;
        });
        const auto junta = qScopeGuard([&] { cliente.join(); });
        QTRY_VERIFY_WITH_TIMEOUT(pronto.load(), 10000);
        QVERIFY(!ok);
        QCOMPARE(respostas.size(), 3);
        QCOMPARE(respostas[0], QStringLiteral("ok"));
        QVERIFY(respostas[1].startsWith(QStringLiteral("error: ")));
        QCOMPARE(respostas[2], QStringLiteral("ok"));
        QCOMPARE(sim.load(), 6.5);
    }

    // The socket and its folder are the owner's alone.
    void channelIsOwnerOnly()
    {
        ScaleSimulator sim;
        ScaleControl control(&sim);
        const QString path = pasta("c3/ctl");
        QVERIFY(control.listen(path));
        QCOMPARE(modo(pasta("c3")), mode_t(0700));
        QCOMPARE(modo(path), mode_t(0600));
        QVERIFY(S_ISSOCK([&] {
            struct stat info
            {};
            ::lstat(QFile::encodeName(path).constData(), &info);
            return info.st_mode;
        }()));
    }

    void refusesAPathNotOurs_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("a plain file") << "file";
        QTest::newRow("a link to a socket") << "link";
        QTest::newRow("a folder open to others") << "open folder";
        QTest::newRow("a live channel") << "live";
    }

    // Nothing that is not a dead socket of ours is replaced, and nothing is removed.
    void refusesAPathNotOurs()
    {
        QFETCH(QString, caso);
        const QString folder = pasta("r-") + QString(caso).replace(u' ', u'-');
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QString path = folder + QStringLiteral("/ctl");
        ScaleSimulator other;
        ScaleControl live(&other);
        if (caso == QLatin1String("file")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("keep");
        } else if (caso == QLatin1String("link")) {
            QVERIFY(live.listen(folder + QStringLiteral("/real")));
            QVERIFY(QFile::link(live.path(), path));
        } else if (caso == QLatin1String("open folder")) {
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner |
                                                      QFile::ExeOwner | QFile::ReadOther |
                                                      QFile::ExeOther));
        } else {
            QVERIFY(live.listen(path));
        }
        const mode_t modoAntes = modo(path);

        ScaleSimulator sim;
        ScaleControl control(&sim);
        QString error;
        QVERIFY(!control.listen(path, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(modo(path), modoAntes);
        if (caso == QLatin1String("file")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("keep"));
        }
        if (caso == QLatin1String("live")) {
            QLocalSocket socket;
            socket.connectToServer(path);
            QVERIFY(socket.waitForConnected(3000));
            QCOMPARE(enviar(socket, QStringLiteral("place 3")), QStringLiteral("ok"));
            QCOMPARE(other.load(), 3.0);
        }
    }

    // A socket left by a simulator that died is ours and dead: the next one takes its place.
    void replacesAStaleSocketOfOurs()
    {
        const QString path = pasta("c4/ctl");
        {
            ScaleSimulator first;
            ScaleControl control(&first);
            QVERIFY(control.listen(path));
        }
        QVERIFY(!QFile::exists(path));
        {
            // Bound and never closed cleanly, as a killed simulator leaves it.
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            QVERIFY(fd >= 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const QByteArray name = QFile::encodeName(path);
            QVERIFY(size_t(name.size()) < sizeof address.sun_path);
            std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
            QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
            ::close(fd);
        }
        QVERIFY(QFile::exists(path));
        ScaleSimulator sim;
        ScaleControl control(&sim);
        QString error;
        QVERIFY2(control.listen(path, &error), qPrintable(error));
        QLocalSocket socket;
        socket.connectToServer(path);
        QVERIFY(socket.waitForConnected(3000));
        QCOMPARE(enviar(socket, QStringLiteral("place 7.25")), QStringLiteral("ok"));
        QCOMPARE(sim.load(), 7.25);
    }
};

ZERAN_TEST_MAIN(TestScaleSim)
#include "tst_scalesim.moc"
