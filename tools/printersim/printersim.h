#pragma once
// A ZPL label printer played in software, for tests, benches, the demo and a plant's IT. It
// listens on loopback TCP only (a raw port, as printers offer on 9100).
//
// Every connection's bytes are one job: job-NNNNNN.prn holds them as they came (the status
// queries included), job-NNNNNN-LLL.zpl each ^XA … ^XZ label of it, and index.tsv one line a file
// (local time, job, label (0 for the whole job), bytes). A "~HS" is answered with the three status
// strings printers send, with the flags paper out, pause, head open and ribbon out.
//
// Modes, for the failures a channel has to survive:
//   normal      reads everything, answers ~HS, closes once the client has ended its side
//   refuse      nothing listens on the port
//   discard     reads everything and stores nothing (answers ~HS with its flags)
//   drop        reads N bytes (drop-after) and resets the connection
//   hang        accepts, never reads, never closes
//   silent      like normal, without status answers (old firmware)
//   keep-open   reads everything and answers ~HS, but never closes after the client's end
// A connection keeps the mode it was accepted in. Modes change by command, by script or after a
// number of jobs; the simulator can stop by itself after an idle time or a number of jobs.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QSocketNotifier;
class QThread;
class QTimer;

namespace zeran::sim {

class PrinterSimulator : public QObject
{
    Q_OBJECT
public:
    enum class Mode
    {
        Normal,
        Refuse,
        Discard,
        Drop,
        Hang,
        Silent,
        KeepOpen
    };
    static bool parseMode(const QString& name, Mode& mode);
    static QString modeName(Mode mode);

    struct Flags
    {
        bool paperOut = false;
        bool pause = false;
        bool headOpen = false;
        bool ribbonOut = false;
    };

    struct Job
    {
        int number = 0;
        QDateTime time;
        QByteArray bytes;
        QList<QByteArray> labels;
    };

    explicit PrinterSimulator(QObject* parent = nullptr);
    ~PrinterSimulator() override;

    // Where jobs are written (created 0700 when missing). Without a folder jobs are only kept in
    // memory (jobs()).
    bool setOutputFolder(const QString& folder, QString* error = nullptr);
    QString outputFolder() const { return m_folder; }

    // 127.0.0.1 only. Port 0 picks a free port (see port()); it stays the same across refuse.
    bool listen(quint16 port = 9100, QString* error = nullptr);
    quint16 port() const { return m_port; }
    // Closes the port and every connection.
    void shutdown();

    void setMode(Mode mode);
    Mode mode() const { return m_mode; }
    void setDropAfter(qint64 bytes) { m_dropAfter = bytes; }
    void setFlags(const Flags& flags) { m_flags = flags; }
    Flags flags() const { return m_flags; }
    QByteArray statusAnswer() const;
    // After this many more jobs, the mode becomes next.
    void setModeAfterJobs(int jobs, Mode next);
    // finished() after this long without a connection or a byte (0: never).
    void setIdleLimit(int milliseconds);
    // finished() once this many jobs are stored (0: never).
    void setJobLimit(int jobs) { m_jobLimit = jobs; }

    // One command: "mode NAME", "paper-out on|off", "pause on|off", "head-open on|off",
    // "ribbon-out on|off", "drop-after N", "after N NAME". False with a reason for a command it
    // cannot read.
    bool command(const QString& line, QString* error = nullptr);
    // Commands and "hold SECONDS", separated by ';'. Checked whole before it starts.
    bool setScript(const QString& script, QString* error = nullptr);
    void startScript();

    QList<Job> jobs() const { return m_jobs; }
    int jobCount() const { return m_jobCount; }
    int openConnections() const { return int(m_connections.size()); }
    static QList<QByteArray> splitLabels(const QByteArray& bytes);

signals:
    void jobStored(int number, const QByteArray& bytes);
    void modeChanged(zeran::sim::PrinterSimulator::Mode mode);
    void finished();
    void log(const QString& line);

private:
    struct Connection
    {
        int fd = -1;
        QSocketNotifier* notifier = nullptr;
        Mode mode = Mode::Normal;
        QByteArray bytes;
        qint64 received = 0;
        qint64 scanned = 0;
    };

    bool openServer(QString* error);
    void closeServer();
    void accept();
    void readable(Connection* c);
    void finish(Connection* c, bool reset);
    void release(Connection* c);
    void store(const QByteArray& bytes);
    void activity();
    void runStep();

    QString m_folder;
    quint16 m_port = 0;
    int m_server = -1;
    QSocketNotifier* m_serverNotifier = nullptr;
    QList<Connection*> m_connections;
    Mode m_mode = Mode::Normal;
    qint64 m_dropAfter = 100;
    Flags m_flags;
    int m_switchAfter = 0;
    Mode m_switchTo = Mode::Normal;
    int m_jobLimit = 0;
    int m_jobCount = 0;
    int m_numberBase = 0; // the last job number already in the output folder
    QList<Job> m_jobs;
    QTimer* m_idle = nullptr;
    QTimer* m_scriptTimer = nullptr;
    QStringList m_script;
    qsizetype m_step = 0;
};

// A simulator on a thread of its own, for callers that block on a send (the simulator must keep
// serving meanwhile). Touch the simulator only through run(); its signals may be connected.
class PrinterSimulatorThread
{
public:
    PrinterSimulatorThread();
    ~PrinterSimulatorThread();
    PrinterSimulatorThread(const PrinterSimulatorThread&) = delete;
    PrinterSimulatorThread& operator=(const PrinterSimulatorThread&) = delete;

    // Runs f on the simulator's thread and waits for it.
    void run(const std::function<void(PrinterSimulator&)>& f);
    PrinterSimulator* simulator() const { return m_simulator; }

private:
    QThread* m_thread;
    PrinterSimulator* m_simulator;
};

} // namespace zeran::sim
