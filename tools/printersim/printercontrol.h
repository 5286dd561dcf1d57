#pragma once
// The printer simulator's control channel: a local socket that takes one command a line (those
// of PrinterSimulator::command: "mode hang", "paper-out on", "drop-after 100", "after 3 refuse"…)
// and answers each with one line, "ok" or "error: <reason>". It is for the owner only: the socket
// is created 0600 in a folder that must be 0700 and the owner's, and a path that is someone else's,
// or not a socket, is never replaced.

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

namespace zeran::sim {

class PrinterSimulator;

class PrinterControl : public QObject
{
    Q_OBJECT
public:
    explicit PrinterControl(PrinterSimulator* simulator, QObject* parent = nullptr);
    ~PrinterControl() override;

    // Creates the folder (one level, 0700) when it is missing. A stale socket of ours is
    // replaced; a live one (another simulator) is left alone and refused.
    bool listen(const QString& path, QString* error = nullptr);
    QString path() const { return m_path; }

    // The client side, blocking: sends each line and collects one answer a line. True when
    // every answer is "ok".
    static bool send(const QString& path, const QStringList& lines, QStringList* answers,
                     QString* error = nullptr, int timeoutMilliseconds = 3000);

private:
    void accept();
    void readLines(QLocalSocket* socket);

    PrinterSimulator* m_simulator;
    QLocalServer* m_server = nullptr;
    QString m_path;
};

} // namespace zeran::sim
