#pragma once
// The one query layer of the library. Every statement is prepared and takes bound values only.
//
// Placeholders are written ":name". The name is case-insensitive and canonical in upper case, so
// ":peso" and ":PESO" in one statement are one parameter, as a repeated name is. Qt would treat
// them as two and silently leave one NULL; it would also ignore a bound name the statement lacks
// and send NULL for one left unbound. Here both are errors (Error), unless the query is created
// with UnboundIsNull for statements whose conditions deliberately leave parameters unset.
//
// Empty text binds as NULL by default: the ERP's SQL was written for a database where '' is NULL,
// and many columns and conditions rely on it. bind(..., KeepEmpty) sends '' where that matters.
//
// The layer replaces placeholders by PostgreSQL's $n itself, skipping quoted text, comments,
// "::" casts and ":=". Comments are not sent. Statements with dollar-quoted bodies (functions,
// DO blocks) or a bare '?' are refused by prepare(): run DDL with execDirect().
//
// A failed statement is logged (category zeran.sql) with its text and the server's error, and
// raised as DatabaseError carrying the server's text and SQLSTATE.
//
// Each query prepares its statement and frees it when destroyed, so the server plans it every
// time. A path run many times per operator action (a check per carcass piece) creates its queries
// with Reused instead: the server-side statement is kept for the session and handed to the next
// query of the same text on it, so the server plans it once (and may settle on a generic plan).
// A statement whose execution failed is never kept (a table changed under it may have made it
// unusable); nor is one of a session that was lost: a statement is only ever handed back on the
// very server session that prepared it.

#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

namespace zeran {

Q_DECLARE_LOGGING_CATEGORY(lcSql)

struct ParsedStatement
{
    QString text;       // what is sent: placeholders as $1, $2 … and comments removed
    QStringList params; // canonical names; params[i] is $(i+1)
};

// Lists and replaces the placeholders of sql. Throws Error for a statement the layer refuses.
ParsedStatement parseStatement(const QString& sql);

// An identifier as SQL text: in double quotes, inner double quotes doubled. For names that come
// from the database itself (result columns, catalogue rows), never from input.
QString quoteIdentifier(const QString& name);

// Raises the DatabaseError of a failed QSqlQuery after logging it with the statement's text.
[[noreturn]] void raiseSqlError(const QSqlError& error, const QString& statement);

// The statements of queries destroyed inside an aborted transaction, kept per session until
// they can be freed: after the rollback (Transaction and Savepoint call this), or at the next
// query. A session re-established from scratch has none of them left to free: forget them.
void releaseDeferredStatements(const QSqlDatabase& db);
void forgetDeferredStatements(const QSqlDatabase& db);
int deferredStatementCount(const QSqlDatabase& db);

// The statements kept by Reused queries on a session (by connection name). Whoever ends a session
// frees them first, on the connection's own thread (the library does at LibExit, and when the host
// hands over another connection): none may outlive its connection. A session re-established from
// scratch forgets them, like the deferred ones.
void releaseReusedStatements(const QSqlDatabase& db);
void forgetReusedStatements(const QSqlDatabase& db);
int reusedStatementCount(const QSqlDatabase& db);

// Which server session a connection is on now: a statement lives in one and dies with it. A
// connection re-established (same handle, new backend) or closed and opened again is on another.
struct ServerSession
{
    const void* driver = nullptr;
    int backend = 0; // the server process's id; 0 when not connected
    quint64 generation = 0;
    bool operator==(const ServerSession&) const = default;
};
ServerSession serverSession(const QSqlDatabase& db);

// The time this thread's statements took through the query layer (preparing and executing,
// the rows fetched with them), for benches that show where an action's time goes.
struct StatementClock
{
    qint64 nanoseconds = 0;
    int statements = 0; // executed
    int prepares = 0;   // prepared on the server: a Reused query handed a kept statement needs none
};
StatementClock& statementClock();

class Query
{
public:
    enum Option
    {
        Strict = 0,
        UnboundIsNull = 1,
        Reused = 2 // the session keeps the statement for the next query of the same text
    };
    Q_DECLARE_FLAGS(Options, Option)
    enum BindMode
    {
        EmptyAsNull,
        KeepEmpty
    };

    Query(const QSqlDatabase& db, const QString& sql, Options options = Strict);
    // A query unwound while the session's transaction is aborted cannot free its server-side
    // statement now (the server refuses every command until the rollback): it is kept aside and
    // freed once the transaction or savepoint has been rolled back. A Reused query that did not
    // fail gives its statement back for the next one instead: prepared statements outlive a
    // rollback.
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    Query& bind(const QString& name, const QVariant& value, BindMode mode = EmptyAsNull);
    bool hasParam(const QString& name) const;
    const QStringList& params() const { return m_parsed.params; }

    // Executes with the bound values. Returns *this so that a single-row read chains.
    Query& exec();

    bool next() { return m_query.next(); }
    bool first() { return m_query.first(); }
    QVariant value(int index) const { return m_query.value(index); }
    QVariant value(const QString& column) const; // case-insensitive; Error when absent
    QSqlRecord record() const { return m_query.record(); }
    int size() const { return m_query.size(); }
    int numRowsAffected() const { return m_query.numRowsAffected(); }
    const QString& sql() const { return m_sql; }
    // The driver's query, to move into a model: the statement is then no longer the layer's to
    // keep, so a Reused query gives it up.
    QSqlQuery& raw()
    {
        m_options.setFlag(Reused, false);
        return m_query;
    }

    // Executes and returns column 0 of the first row, or a null QVariant when there is none.
    QVariant scalar();

    // Runs sql without preparing it: for DDL, function bodies and session commands that take
    // no values.
    static void execDirect(const QSqlDatabase& db, const QString& sql);

private:
    QSqlDatabase m_db;
    QString m_sql;
    ParsedStatement m_parsed;
    QList<QVariant> m_values;
    QList<bool> m_bound;
    Options m_options;
    QSqlQuery m_query;
    ServerSession m_session; // the one its statement was prepared on
    bool m_failed = false;   // its last execution failed
};

} // namespace zeran

Q_DECLARE_OPERATORS_FOR_FLAGS(zeran::Query::Options)
