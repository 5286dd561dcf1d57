/*
 * Asks libpq about the PostgreSQL connection behind a QSqlDatabase and builds RAII transactions
 * and savepoints on those answers. A process-wide book, keyed by connection name and guarded by
 * one mutex, holds each session's generation and how many Transaction objects are alive on it. A
 * Transaction takes the generation when it starts and then opens a real BEGIN, or a Savepoint when
 * libpq already reports an open block. Commit and rollback compare that generation and the
 * connection state before sending anything, and the destructors roll back unfinished work and
 * swallow std::exception.
 */
#include "host/core/transaction.h"

#include "host/core/errors.h"
#include "host/core/sqlquery.h"

#include <QHash>
#include <QMutex>
#include <QSqlDriver>
#include <QSqlError>
#include <atomic>
#include <libpq-fe.h>

namespace zeran {

pg_conn* pgConnection(const QSqlDatabase& db)
{
    // A database without a driver yields an invalid QVariant, so the check below returns null
    // instead of dereferencing anything.
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // libpq's PGconn is "struct pg_conn"; the driver registers the pointer under that name.
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0))
        return nullptr;
    // The variant stores the pointer itself, so data() points at that pointer and one dereference
    // gives the connection.
    return *static_cast<PGconn* const*>(handle.data());
}

namespace {
[[noreturn]] void raiseEndError(QSqlDatabase& handle, const char* statement)
{
    // A dropped connection is reported with SQLSTATE 08003 instead of whatever error the driver
    // last recorded.
    if (connectionLost(handle))
        throw DatabaseError(QStringLiteral("no connection to the server"), QStringLiteral("08003"),
                            QString::fromLatin1(statement));
    raiseSqlError(handle.lastError(), QString::fromLatin1(statement));
}

PGTransactionStatusType transactionStatus(const QSqlDatabase& db)
{
    PGconn* conn = pgConnection(db);
    if (!conn)
        throw Error(QStringLiteral("Não conectado ao banco de dados"));
    return PQtransactionStatus(conn);
}
} // namespace

bool connectionLost(const QSqlDatabase& db)
{
    PGconn* conn = pgConnection(db);
    return conn && PQstatus(conn) != CONNECTION_OK;
}

bool inTransaction(const QSqlDatabase& db)
{
    const PGTransactionStatusType status = transactionStatus(db);
    // A command still in progress (ACTIVE) counts as an open block; IDLE and UNKNOWN, which libpq
    // reports for a bad connection, count as none.
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

bool transactionAborted(const QSqlDatabase& db)
{
    return transactionStatus(db) == PQTRANS_INERROR;
}

namespace {

struct SessionBook
{
    QMutex mutex;
    // Both maps are keyed by connection name, and value() gives 0 for a name never seen, so every
    // session starts at generation 0 with no open transactions.
    QHash<QString, quint64> generation;
    QHash<QString, int> open;
};

SessionBook& sessions()
{
    static SessionBook book;
    return book;
}

void countTransaction(const QSqlDatabase& db, int delta)
{
    SessionBook& b = sessions();
    const QMutexLocker lock(&b.mutex);
    b.open[db.connectionName()] += delta;
}

} // namespace

quint64 sessionGeneration(const QSqlDatabase& db)
{
    SessionBook& b = sessions();
    const QMutexLocker lock(&b.mutex);
    return b.generation.value(db.connectionName());
}

void markSessionReestablished(const QSqlDatabase& db)
{
    SessionBook& b = sessions();
    const QMutexLocker lock(&b.mutex);
    ++b.generation[db.connectionName()];
}

int openTransactions(const QSqlDatabase& db)
{
    SessionBook& b = sessions();
    const QMutexLocker lock(&b.mutex);
    return b.open.value(db.connectionName());
}

namespace {
QString nextSavepointName()
{
    static std::atomic<unsigned> counter{0};
    // One counter for the whole process keeps names unique across connections and nesting levels:
    // the first savepoint is zeran_sp_1, the next zeran_sp_2.
    return QStringLiteral("zeran_sp_%1").arg(++counter);
}
} // namespace

Savepoint::Savepoint(const QSqlDatabase& db)
    : m_db(db)
    , m_name(nextSavepointName())
{
    Query::execDirect(m_db, QStringLiteral("SAVEPOINT ") + m_name);
}

Savepoint::~Savepoint()
{
    if (m_done)
        return;
    try {
        rollback();
    } catch (const std::exception&) {
        // already logged by the query layer; a destructor must not throw
    }
}

void Savepoint::release()
{
    m_done = true;
    Query::execDirect(m_db, QStringLiteral("RELEASE SAVEPOINT ") + m_name);
}

void Savepoint::rollback()
{
    m_done = true;
    if (connectionLost(m_db))
        return; // nothing left to undo: the server ended the whole transaction
    Query::execDirect(m_db, QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_name);
    // ROLLBACK TO keeps the savepoint defined, so it is released as well, leaving nothing of this
    // object on the session's savepoint stack.
    Query::execDirect(m_db, QStringLiteral("RELEASE SAVEPOINT ") + m_name);
    releaseDeferredStatements(m_db);
}

Transaction::Transaction(const QSqlDatabase& db)
    : m_db(db)
    , m_generation(sessionGeneration(db))
{
    if (inTransaction(m_db)) {
        m_savepoint.emplace(m_db);
        // The count is taken only after the savepoint or BEGIN succeeded: if the constructor
        // throws, no destructor runs, and nothing would undo an earlier increment.
        countTransaction(m_db, +1);
        return;
    }
    QSqlDatabase handle = m_db;
    if (!handle.transaction())
        raiseSqlError(handle.lastError(), QStringLiteral("BEGIN"));
    m_owns = true;
    countTransaction(m_db, +1);
}

Transaction::~Transaction()
{
    if (!m_done) {
        try {
            rollback();
        } catch (const std::exception&) {
            // logged; a destructor must not throw
        }
    }
    countTransaction(m_db, -1);
}

void Transaction::commit()
{
    // Marked done before anything can throw, so the destructor does not send a second end after a
    // commit that failed.
    m_done = true;
    // A COMMIT on a re-established session would only warn that no transaction is open: the
    // work of the lost one must not be reported as done.
    if (m_generation != sessionGeneration(m_db))
        throw DatabaseError(QStringLiteral("terminating connection: the session was lost and "
                                           "re-established before the commit"),
                            QStringLiteral("08006"), QStringLiteral("COMMIT"));
    if (m_savepoint) {
        m_savepoint->release();
        return;
    }
    QSqlDatabase handle = m_db;
    if (!handle.commit())
        raiseEndError(handle, "COMMIT");
}

void Transaction::rollback()
{
    m_done = true;
    // No statement is sent on a new incarnation or a dead connection, and the deferred statements
    // are not released in that case either.
    if (m_generation != sessionGeneration(m_db) || connectionLost(m_db))
        return; // the server rolled it back when the connection was lost
    if (m_savepoint) {
        m_savepoint->rollback();
        return;
    }
    QSqlDatabase handle = m_db;
    if (!handle.rollback())
        raiseEndError(handle, "ROLLBACK");
    releaseDeferredStatements(m_db);
}

bool tolerateDatabaseError(const QSqlDatabase& db, const std::function<void()>& work,
                           QString* errorText)
{
    // A lost connection is not a statement's error to work around: the whole action is lost,
    // and the operator must hear so.
    if (!inTransaction(db)) {
        // PostgreSQL rejects SAVEPOINT outside a transaction block, so here the work runs bare and
        // a failed statement has nothing left to undo.
        try {
            work();
            return true;
        } catch (const DatabaseError& e) {
            if (e.isConnectionLoss())
                throw;
            if (errorText)
                *errorText = e.message();
            return false;
        }
    }
    // Any exception other than DatabaseError, and a lost connection, skip the catch below, and the
    // Savepoint destructor then rolls back to this point.
    Savepoint savepoint(db);
    try {
        work();
        savepoint.release();
        return true;
    } catch (const DatabaseError& e) {
        if (e.isConnectionLoss())
            throw;
        if (errorText)
            *errorText = e.message();
        savepoint.rollback();
        return false;
    }
}

} // namespace zeran
