#pragma once
// A TCP front for the test cluster's unix socket, on its own thread, so that a test can cut the
// network under a session: forward (a healthy network), or stop answering (a listening socket
// that never accepts: a connection attempt hangs until the client's own deadline).

#include <QString>
#include <atomic>
#include <thread>

namespace zeran::test {

class PgProxy
{
public:
    // Forwards to the cluster of PGHOST/PGPORT (a unix socket folder).
    PgProxy();
    ~PgProxy();
    PgProxy(const PgProxy&) = delete;
    PgProxy& operator=(const PgProxy&) = delete;

    bool ok() const { return m_listen >= 0; }
    int port() const { return m_port; }
    // Stops accepting: new connections wait in the backlog and nothing ever answers them.
    void stopAnswering() { m_answering = false; }

private:
    void run();

    int m_listen = -1;
    int m_port = 0;
    QString m_target;
    std::atomic<bool> m_answering{true};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace zeran::test
