/*
 * Relays loopback TCP connections to the cluster's unix socket. The constructor binds an ephemeral
 * port and starts run() on a thread. run() copies bytes between each client and its server
 * connection and closes both when either side ends. stopAnswering() drops the listener from the
 * poll set, and the destructor sets m_stop and joins, which takes up to one poll timeout.
 */
#include "tests/support/pgproxy.h"

#include <QByteArray>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace zeran::test {

namespace {

// Returns a connected socket or -1, closing the socket on every failure path.
int connectUnix(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray p = path.toLocal8Bit();
    // The path plus its terminating zero must fit in sun_path; the zero comes from the
    // value-initialised addr.
    if (size_t(p.size()) >= sizeof(addr.sun_path)) {
        ::close(fd);
        return -1;
    }
    std::copy(p.begin(), p.end(), addr.sun_path);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

PgProxy::PgProxy()
{
    const QString dir = qEnvironmentVariable("PGHOST");
    const QString port = qEnvironmentVariable("PGPORT", QStringLiteral("5432"));
    // PostgreSQL names its socket .s.PGSQL.<port> inside the socket folder, e.g. .s.PGSQL.5432
    // with the default port.
    m_target = dir + QStringLiteral("/.s.PGSQL.") + port;
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 from the zeroed addr lets the kernel pick a port; getsockname writes the choice back
    // into addr.
    socklen_t len = sizeof(addr);
    if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
        ::listen(m_listen, 16) != 0 ||
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        if (m_listen >= 0)
            ::close(m_listen);
        // With m_listen at -1, ok() is false and no thread starts, so the destructor has nothing
        // to join.
        m_listen = -1;
        return;
    }
    m_port = ntohs(addr.sin_port);
    m_thread = std::thread([this] { run(); });
}

PgProxy::~PgProxy()
{
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_listen >= 0)
        ::close(m_listen);
}

// One poll loop for the listener and every pair of sockets; bounded by m_stop, checked every
// 50 ms.
void PgProxy::run()
{
    struct Pair
    {
        int client, server;
    };
    std::vector<Pair> pairs;
    auto closePair = [](Pair& p) {
        ::close(p.client);
        ::close(p.server);
        p.client = p.server = -1;
    };
    while (!m_stop) {
        std::vector<pollfd> fds;
        if (m_answering)
            fds.push_back({m_listen, POLLIN, 0});
        for (const Pair& p : pairs) {
            fds.push_back({p.client, POLLIN, 0});
            fds.push_back({p.server, POLLIN, 0});
        }
        if (::poll(fds.data(), fds.size(), 50) <= 0)
            continue;
        // When listening, fds[0] is the listener, and pair k's client and server sit at base+2k
        // and base+2k+1.
        const size_t base = m_answering ? 1 : 0;
        if (base && (fds[0].revents & POLLIN)) {
            const int client = ::accept(m_listen, nullptr, nullptr);
            const int server = client >= 0 ? connectUnix(m_target) : -1;
            if (server >= 0)
                pairs.push_back({client, server});
            else if (client >= 0)
                ::close(client);
        }
        char buffer[16384];
        // Only the pairs that were polled: one accepted just now waits for the next round.
        const size_t polled = (fds.size() - base) / 2;
        for (size_t k = 0; k < polled; ++k) {
            Pair& p = pairs[k];
            for (int side = 0; side < 2 && p.client >= 0; ++side) {
                if (!(fds[base + 2 * k + size_t(side)].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                const int from = side == 0 ? p.client : p.server;
                const int to = side == 0 ? p.server : p.client;
                const ssize_t n = ::read(from, buffer, sizeof(buffer));
                // A read of zero or less (end of stream or error) or a short write closes both
                // sockets; the -1 marks the pair for removal and ends its inner loop.
                if (n <= 0 || ::write(to, buffer, size_t(n)) != n)
                    closePair(p);
            }
        }
        std::erase_if(pairs, [](const Pair& p) { return p.client < 0; });
    }
    for (Pair& p : pairs)
        closePair(p);
}

} // namespace zeran::test
