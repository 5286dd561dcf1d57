#pragma once
// A simulator's control channel: a local socket that takes one command a line and answers each
// with one line, "ok" or "error: <reason>". It is for the owner only: the socket is created 0600
// in a folder that must be 0700 and the owner's, and a path that is someone else's, or not a
// socket, is never replaced.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QLocalServer;
class QLocalSocket;

namespace zeran::sim {

class ControlChannel : public QObject
{
    Q_OBJECT
public:
    // Runs one command line; false with the reason when it is refused.
    using Command = std::function<bool(const QString& line, QString* error)>;

    explicit ControlChannel(Command command, QObject* parent = nullptr);
    ~ControlChannel() override;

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

    Command m_command;
    QLocalServer* m_server = nullptr;
    QString m_path;
};

} // namespace zeran::sim
