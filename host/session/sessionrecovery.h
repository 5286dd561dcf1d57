#pragma once
// A station runs all day on the one session the host handed over; a server restart or a network
// cut must not end the library until the host restarts. When the session's connection is found
// lost (libpq's status, no round trip), it is re-established on the same libpq handle before the
// next action's first statement, within a few seconds, and put back as the host handed it over.
//
// Why PQreset on the shared handle: it reconnects with the parameters libpq kept (a typed
// password included, which the host may have dropped since) and every QSqlQuery of the host and
// the library stays valid. The session comes back bare, so what Qt's driver ran at open is run
// again, then what the host had set up on it (recorded at DBSync). What was in flight is lost:
// the server rolled it back, and nothing is retried on the operator's behalf.

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <chrono>

namespace zeran {

// What a new server session would lose of the one the host handed over.
struct SessionSetup
{
    QString role;      // current_user when the host switched roles (SET ROLE), else empty
    QVariant company;  // pkg_zeran.get_empresa(); null when it cannot be read
    QString dateStyle; // DateStyle
    QString lcNumeric; // lc_numeric
};

SessionSetup captureSessionSetup(const QSqlDatabase& db);

// Re-establishes a lost connection within bound, as Qt's driver left it at open. Raises the
// lost-connection DatabaseError (SQLSTATE 08001) when the server cannot be reached in time:
// the caller's action fails with the usual message and the next action tries again.
void reconnectSession(const QSqlDatabase& db,
                      std::chrono::milliseconds bound = std::chrono::seconds(5));
// Puts back on a re-established session what the host had set up, exactly that.
void restoreSessionSetup(const QSqlDatabase& db, const SessionSetup& setup);

} // namespace zeran
