#pragma once
// An industrial scale played in software, for the demo station, tests, benches and a plant's IT:
// it sends weight frames on a TCP port on loopback or on a pseudo-terminal (a real serial line
// for the station's serial code).
//
// Frame formats:
//   generic   STX, stability mark, seven digits with implied decimals, ETX (the demo station)
//   toledo    STX, blank, stability mark, blank, six weight digits, six tare digits, ETX
//   prt2      "[12.345]\r\n" when stable, "[U 12.345]\r\n" while moving
//   poll      the generic frame, sent only as the answer to the poll character
// A load settles over a short time (moving frames, then stable ones); noise, garbage bytes and a
// dropped connection can be asked for by hand or played from a script. The default loop plays a
// weighing line by itself: a load placed, held stable, removed, a pause, the next load.

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRandomGenerator>
#include <QString>
#include <QTimer>

class QSocketNotifier;
class QTcpServer;
class QTcpSocket;

namespace zeran::sim {

class ScaleSimulator : public QObject
{
    Q_OBJECT
public:
    enum class Format
    {
        Generic,
        Toledo,
        Protocol2,
        Polled
    };

    explicit ScaleSimulator(QObject* parent = nullptr);
    ~ScaleSimulator() override;

    static bool parseFormat(const QString& name, Format& format);
    void setFormat(Format format) { m_format = format; }
    Format format() const { return m_format; }
    // Frames per second (scales send 3 to 20). 0 stops the periodic frames while every
    // connection stays open and loads can still be placed: a silent link, as a pulled serial
    // cable or a half-open socket leaves it (a polled scale, which sends no periodic frames,
    // still answers its poll). A rate above 0 brings the frames back, with the load as it is by
    // then.
    void setRate(double framesPerSecond);
    // The highest rate a command or a script may ask for.
    static constexpr double MaxRate = 50;
    double rate() const { return m_rate; }
    void setDecimals(int decimals) { m_decimals = decimals; }
    void setMarks(char stable, char moving)
    {
        m_stableMark = stable;
        m_movingMark = moving;
    }
    void setPollCharacter(char c) { m_pollChar = c; }
    // Time a placed or removed load takes to settle.
    void setSettleMilliseconds(int ms) { m_settleMs = ms; }

    // Loopback addresses only. Port 0 picks a free port (see tcpPort()).
    bool listenTcp(const QHostAddress& address, quint16 port, QString* error = nullptr);
    quint16 tcpPort() const;
    int clientCount() const { return int(m_clients.size()); }
    // Opens a pseudo-terminal in raw mode; returns the path of its serial side, empty on failure.
    QString openPty(QString* error = nullptr);
    QString ptyPath() const { return m_ptyPath; }
    int ptyMasterFd() const { return m_master; }
    // Closes the server, every connection and the pseudo-terminal: the scale goes away.
    void shutdown();

    // Hand and script actions.
    void place(double kg);
    void remove();
    void setWeight(double kg, bool stable); // shown at once, no settling
    void noise(int milliseconds);
    void garbage(int frames = 1);
    void dropConnections();

    // "place 12.5; hold 3; remove; hold 2; noise 1; garbage 2; drop; rate 0; hold 5; rate 5;
    // loop". Seconds may have decimals; "loop on" and "loop off" start and stop the default loop.
    // Returns false with a reason for a script it cannot read.
    bool setScript(const QString& script, QString* error = nullptr);
    void startScript();
    // The same steps applied at once, all or none: place, remove, noise, garbage, drop, rate,
    // loop on/off. A wait ("hold") or a repeat ("loop") has no meaning here and is refused.
    bool command(const QString& line, QString* error = nullptr);

    enum class LoopPhase
    {
        Off,
        Placing,
        Holding,
        Removing,
        Pausing
    };
    void setLoop(bool on);
    bool looping() const { return m_loopPhase != LoopPhase::Off; }
    LoopPhase loopPhase() const { return m_loopPhase; }
    // How long the loop holds a settled load and leaves the scale empty.
    void setLoopTimes(int holdMilliseconds, int pauseMilliseconds)
    {
        m_loopHoldMs = holdMilliseconds;
        m_loopPauseMs = pauseMilliseconds;
    }
    // The loop's loads, drawn between these weights.
    void setLoopRange(double minKg, double maxKg)
    {
        m_loopMinKg = minKg;
        m_loopMaxKg = maxKg;
    }

    double weight() const { return m_shown; }
    // The load on the scale once it settles.
    double load() const { return m_target; }
    bool stable() const;
    QByteArray frame(double kg, bool stable) const;
    // Writes bytes to every connection and to the pseudo-terminal as they are.
    void sendRaw(const QByteArray& bytes);

signals:
    void frameSent(const QByteArray& bytes);
    void received(const QByteArray& bytes);
    void log(const QString& line);
    void loopPhaseChanged(zeran::sim::ScaleSimulator::LoopPhase phase);

private:
    struct Step
    {
        enum Kind
        {
            Place,
            Hold,
            Remove,
            Noise,
            Garbage,
            Drop,
            Loop,
            LoopOn,
            LoopOff,
            Rate
        } kind;
        double value = 0;
    };

    static bool parseSteps(const QString& text, QList<Step>& steps, QString* error);
    void applyStep(const Step& step);
    void advanceLoop();
    void enterLoopPhase(LoopPhase phase, int milliseconds);

    void tick();
    void sendFrame();
    void onData(const QByteArray& bytes);
    void runStep();
    void readMaster();

    Format m_format = Format::Generic;
    double m_rate = 5;
    int m_decimals = 3;
    char m_stableMark = 'E';
    char m_movingMark = 'I';
    char m_pollChar = '\x05';
    int m_settleMs = 800;

    double m_target = 0;
    double m_shown = 0;
    qint64 m_settleFrom = 0;
    qint64 m_settleUntil = 0;
    qint64 m_noiseUntil = 0;
    int m_garbageFrames = 0;
    double m_start = 0; // weight when the current settling began

    QElapsedTimer m_clock;
    QTimer m_timer;
    QTimer m_scriptTimer;
    QList<Step> m_script;
    qsizetype m_step = 0;

    QTimer m_loopTimer;
    LoopPhase m_loopPhase = LoopPhase::Off;
    int m_loopHoldMs = 4000;
    int m_loopPauseMs = 3000;
    double m_loopMinKg = 8;
    double m_loopMaxKg = 30;
    double m_loopLast = 0;

    QTcpServer* m_server = nullptr;
    QList<QPointer<QTcpSocket>> m_clients;
    int m_master = -1;
    int m_slaveKeep = -1;
    QString m_ptyPath;
    QSocketNotifier* m_masterNotifier = nullptr;
    QRandomGenerator m_random{20240601};
};

} // namespace zeran::sim
