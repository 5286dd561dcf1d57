#include "host/session/sessionrecovery.h"

#include "host/core/errors.h"
#include "host/core/sqlquery.h"
#include "host/core/transaction.h"

#include <QDeadlineTimer>
#include <QLoggingCategory>
#include <libpq-fe.h>
#include <poll.h>

namespace zeran {

namespace {

Q_LOGGING_CATEGORY(lcRecovery, "zeran.session")

[[noreturn]] void unreachable(const QString& why)
{
    throw DatabaseError(QStringLiteral("could not connect to server: ") + why,
                        QStringLiteral("08001"), QStringLiteral("(re-establishing the session)"));
}

// Waits until libpq's socket is ready for what the poll step asked; false when the time is up.
bool waitSocket(PGconn* conn, PostgresPollingStatusType step, const QDeadlineTimer& deadline)
{
    pollfd fd{};
    fd.fd = PQsocket(conn);
    fd.events = step == PGRES_POLLING_READING ? POLLIN : POLLOUT;
    if (fd.fd < 0)
        return false;
    for (;;) {
        const qint64 left = deadline.remainingTime();
        if (left == 0)
            return false;
        const int r = ::poll(&fd, 1, int(left));
        if (r > 0)
            return true;
        if (r == 0)
            return false;
        if (errno != EINTR)
            return false;
    }
}

} // namespace

SessionSetup captureSessionSetup(const QSqlDatabase& db)
{
    SessionSetup s;
    Query q(db, QStringLiteral("SELECT session_user::text, current_user::text, "
                               "current_setting('DateStyle'), current_setting('lc_numeric')"));
    q.exec();
    if (q.next()) {
        if (q.value(0).toString() != q.value(1).toString())
            s.role = q.value(1).toString();
        s.dateStyle = q.value(2).toString();
        s.lcNumeric = q.value(3).toString();
    }
    // A host whose role cannot see the package has no company to restore.
    tolerateDatabaseError(db, [&] {
        s.company = Query(db, QStringLiteral("SELECT pkg_zeran.get_empresa()")).scalar();
    });
    return s;
}

void reconnectSession(const QSqlDatabase& db, std::chrono::milliseconds bound)
{
    PGconn* conn = pgConnection(db);
    if (!conn)
        unreachable(QStringLiteral("no connection"));
    qCWarning(lcRecovery) << "the session's connection was lost; re-establishing it";
    // Before the reset, while the driver has no live session to send their DEALLOCATE to.
    forgetReusedStatements(db);
    const QDeadlineTimer deadline(bound);
    if (!PQresetStart(conn))
        unreachable(QString::fromLocal8Bit(PQerrorMessage(conn)).trimmed());
    PostgresPollingStatusType step = PGRES_POLLING_WRITING;
    for (;;) {
        step = PQresetPoll(conn);
        if (step == PGRES_POLLING_OK)
            break;
        if (step == PGRES_POLLING_FAILED)
            unreachable(QString::fromLocal8Bit(PQerrorMessage(conn)).trimmed());
        if (!waitSocket(conn, step, deadline)) {
            // Leave no half-open attempt behind: the next action starts a fresh one.
            unreachable(QStringLiteral("timeout expired"));
        }
    }

    // A new server session: the old one's statements and transaction are gone.
    forgetDeferredStatements(db);
    markSessionReestablished(db);
    // What Qt's driver runs when it opens a connection.
    for (const char* sql : {"SET CLIENT_ENCODING TO 'UNICODE'", "SET DATESTYLE TO 'ISO'",
                            "SET bytea_output TO escape"})
        Query::execDirect(db, QString::fromLatin1(sql));
}

void restoreSessionSetup(const QSqlDatabase& db, const SessionSetup& setup)
{
    if (!setup.role.isEmpty())
        Query::execDirect(db, QStringLiteral("SET ROLE ") + quoteIdentifier(setup.role));
    Query(db, QStringLiteral("SELECT set_config('DateStyle', :d, false), "
                             "set_config('lc_numeric', :n, false)"))
        .bind(QStringLiteral("d"), setup.dateStyle, Query::KeepEmpty)
        .bind(QStringLiteral("n"), setup.lcNumeric, Query::KeepEmpty)
        .exec();
    if (!setup.company.isNull())
        Query(db, QStringLiteral("SELECT pkg_zeran.set_empresa(:e)"))
            .bind(QStringLiteral("e"), setup.company)
            .exec();
    qCInfo(lcRecovery).noquote() << "session restored: role"
                                 << (setup.role.isEmpty() ? QStringLiteral("(login)") : setup.role)
                                 << "company" << setup.company.toString() << "DateStyle"
                                 << setup.dateStyle << "lc_numeric" << setup.lcNumeric;
}

} // namespace zeran
