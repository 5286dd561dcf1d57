#pragma once
// Transactions that roll back unless committed, and savepoints for the places where an error is
// tolerated inside a transaction (PostgreSQL aborts the whole transaction on any error, so every
// later statement would fail until the rollback).
//
// A Transaction owns the transaction only when none was open on the session when it started:
// the host and the library share one session, and a caller's open transaction is theirs to end.
// A Transaction that does not own one works inside a savepoint instead, so its rollback undoes
// only its own work.

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

struct pg_conn; // libpq's PGconn

namespace zeran {

// libpq's connection behind a PostgreSQL QSqlDatabase; null when the connection is not one.
pg_conn* pgConnection(const QSqlDatabase& db);

// True when the session has an open transaction block (asks libpq, so a transaction opened by
// the host or by plain SQL counts too). Error when the session is not a PostgreSQL connection:
// guessing "none" would let a Transaction commit somebody else's work.
bool inTransaction(const QSqlDatabase& db);
// True when the connection is gone, or half-way through a failed re-establishment: asks libpq's
// status, no round trip. False for a connection that is not PostgreSQL's.
bool connectionLost(const QSqlDatabase& db);
// True when an error has aborted the open transaction: every statement fails until it is rolled
// back, so nothing (not even an error's translation) can run on the session now.
bool transactionAborted(const QSqlDatabase& db);

// The session's incarnation: a session re-established after its connection was lost is a new
// one (its transaction, savepoints and prepared statements died with the old). A Transaction
// begun on one incarnation never commits on the next.
quint64 sessionGeneration(const QSqlDatabase& db);
void markSessionReestablished(const QSqlDatabase& db);
// Transactions of ours alive on the session: while one is, the session is not replaced under it.
int openTransactions(const QSqlDatabase& db);

class Savepoint
{
public:
    explicit Savepoint(const QSqlDatabase& db);
    ~Savepoint(); // rolls back to the savepoint unless released
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;

    void release();
    void rollback();

private:
    QSqlDatabase m_db;
    QString m_name;
    bool m_done = false;
};

class Transaction
{
public:
    explicit Transaction(const QSqlDatabase& db);
    ~Transaction(); // rolls back unless committed
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool ownsTransaction() const { return m_owns; }
    void commit();
    void rollback();

private:
    QSqlDatabase m_db;
    quint64 m_generation = 0;
    bool m_owns = false;
    bool m_done = false;
    std::optional<Savepoint> m_savepoint;
};

// Runs work; when it raises a DatabaseError inside an open transaction, the transaction is taken
// back to where it was before work and false is returned. Outside a transaction the statement's
// own failure ends it, so the same holds. Other exceptions propagate, and so does a lost
// connection: no statement's failure to work around, the whole action is lost.
bool tolerateDatabaseError(const QSqlDatabase& db, const std::function<void()>& work,
                           QString* errorText = nullptr);

} // namespace zeran
