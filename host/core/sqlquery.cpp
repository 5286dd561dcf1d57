#include "host/core/sqlquery.h"

#include "host/core/errors.h"
#include "host/core/transaction.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlError>
#include <libpq-fe.h>
#include <map>
#include <optional>
#include <vector>

namespace zeran {

Q_LOGGING_CATEGORY(lcSql, "zeran.sql")

namespace {

bool isIdentStart(QChar c)
{
    return c.isLetter() || c == u'_';
}
bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Index just past the closing quote of a '…' literal starting at i ('' is an escaped quote;
// backslash escapes only in E'…').
qsizetype skipSingleQuoted(const QString& s, qsizetype i, bool backslashEscapes)
{
    for (++i; i < s.size(); ++i) {
        if (backslashEscapes && s[i] == u'\\') {
            ++i;
        } else if (s[i] == u'\'') {
            if (i + 1 < s.size() && s[i + 1] == u'\'')
                ++i;
            else
                return i + 1;
        }
    }
    throw Error(QStringLiteral("Texto entre aspas sem fim no comando SQL"));
}

qsizetype skipDoubleQuoted(const QString& s, qsizetype i)
{
    for (++i; i < s.size(); ++i) {
        if (s[i] == u'"') {
            if (i + 1 < s.size() && s[i + 1] == u'"')
                ++i;
            else
                return i + 1;
        }
    }
    throw Error(QStringLiteral("Identificador entre aspas sem fim no comando SQL"));
}

qsizetype skipBlockComment(const QString& s, qsizetype i)
{
    int depth = 0; // PostgreSQL block comments nest
    while (i < s.size()) {
        if (s[i] == u'/' && i + 1 < s.size() && s[i + 1] == u'*') {
            ++depth;
            i += 2;
        } else if (s[i] == u'*' && i + 1 < s.size() && s[i + 1] == u'/') {
            i += 2;
            if (--depth == 0)
                return i;
        } else {
            ++i;
        }
    }
    throw Error(QStringLiteral("Comentário sem fim no comando SQL"));
}

bool startsDollarQuote(const QString& s, qsizetype i)
{
    // $tag$ or $$ (a $ followed by a digit is a positional parameter, refused elsewhere)
    qsizetype j = i + 1;
    if (j < s.size() && s[j] == u'$')
        return true;
    if (j >= s.size() || !isIdentStart(s[j]))
        return false;
    while (j < s.size() && isIdentChar(s[j]))
        ++j;
    return j < s.size() && s[j] == u'$';
}

QVariant toBindValue(const QVariant& value, Query::BindMode mode)
{
    if (value.isNull())
        return value;
    switch (value.metaType().id()) {
    case QMetaType::QString:
        if (mode == Query::EmptyAsNull && value.toString().isEmpty())
            return QVariant(QMetaType::fromType<QString>());
        return value;
    case QMetaType::QDateTime:
        // The driver would send UTC with a zone; the ERP's columns hold plain wall-clock time.
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    default:
        return value;
    }
}

} // namespace

ParsedStatement parseStatement(const QString& sql)
{
    ParsedStatement out;
    out.text.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        if (c == u'\'') {
            const bool escapes = i > 0 && (sql[i - 1] == u'E' || sql[i - 1] == u'e') &&
                                 (i < 2 || !isIdentChar(sql[i - 2]));
            const qsizetype end = skipSingleQuoted(sql, i, escapes);
            out.text += QStringView(sql).mid(i, end - i);
            i = end;
        } else if (c == u'"') {
            const qsizetype end = skipDoubleQuoted(sql, i);
            out.text += QStringView(sql).mid(i, end - i);
            i = end;
        } else if (c == u'-' && next == u'-') {
            while (i < n && sql[i] != u'\n')
                ++i;
            out.text += u' ';
        } else if (c == u'/' && next == u'*') {
            i = skipBlockComment(sql, i);
            out.text += u' ';
        } else if (c == u'$') {
            if (startsDollarQuote(sql, i))
                throw Error(QStringLiteral("Comando com corpo entre $ não pode ser preparado"));
            if (next.isDigit())
                throw Error(QStringLiteral("Use parâmetros nomeados (:nome) no comando SQL"));
            out.text += c;
            ++i;
        } else if (c == u'?') {
            // Qt would take it for a positional placeholder.
            throw Error(QStringLiteral("Caractere '?' fora de texto no comando SQL"));
        } else if (c == u':' && (next == u':' || next == u'=')) {
            out.text += c;
            out.text += next;
            i += 2;
        } else if (c == u':' && isIdentChar(next)) {
            qsizetype j = i + 1;
            while (j < n && isIdentChar(sql[j]))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1).toUpper();
            qsizetype index = out.params.indexOf(name);
            if (index < 0) {
                out.params.append(name);
                index = out.params.size() - 1;
            }
            out.text += u'$' + QString::number(index + 1);
            i = j;
        } else {
            out.text += c;
            ++i;
        }
    }
    return out;
}

namespace {
// The driver hands over libpq's whole message: "ERROR:  text\nDETAIL: …\n(SQLSTATE)". The
// server's own words are what the error translation and the operator need.
QString serverText(const QSqlError& error)
{
    QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    text = text.trimmed();
    const QString state = QStringLiteral("(") + error.nativeErrorCode() + u')';
    if (text.endsWith(state))
        text.chop(state.size()); // "()" when libpq lost the connection before any SQLSTATE
    static const QRegularExpression severity(
        QStringLiteral("^(ERROR|FATAL|PANIC|ERRO|ERREUR):\\s+"));
    text.remove(severity);
    return text.trimmed();
}
} // namespace

QString quoteIdentifier(const QString& name)
{
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

void raiseSqlError(const QSqlError& error, const QString& statement)
{
    const QString text = serverText(error);
    QString oneLine = text;
    oneLine.replace(u'\n', QStringLiteral(" | "));
    qCWarning(lcSql).noquote() << "statement failed:" << oneLine << "| SQLSTATE"
                               << error.nativeErrorCode() << "| SQL:" << statement;
    throw DatabaseError(text, error.nativeErrorCode(), statement);
}

namespace {

// Keyed by connection name: every copy of a QSqlDatabase of one session shares it.
struct DeferredStatements
{
    QMutex mutex;
    std::map<QString, std::vector<QSqlQuery>> bySession;
};

DeferredStatements& deferred()
{
    static DeferredStatements d;
    return d;
}

bool sessionAborted(const QSqlDatabase& db) noexcept
{
    PGconn* conn = db.isOpen() ? pgConnection(db) : nullptr;
    return conn && PQtransactionStatus(conn) == PQTRANS_INERROR;
}

std::vector<QSqlQuery> takeDeferred(const QSqlDatabase& db)
{
    DeferredStatements& d = deferred();
    const QMutexLocker lock(&d.mutex);
    const auto it = d.bySession.find(db.connectionName());
    if (it == d.bySession.end())
        return {};
    std::vector<QSqlQuery> out = std::move(it->second);
    d.bySession.erase(it);
    return out;
}

} // namespace

void releaseDeferredStatements(const QSqlDatabase& db)
{
    if (sessionAborted(db))
        return;
    // Destroying them lets the driver deallocate their statements, outside the lock.
    std::vector<QSqlQuery> queries = takeDeferred(db);
    queries.clear();
}

void forgetDeferredStatements(const QSqlDatabase& db)
{
    std::vector<QSqlQuery> queries = takeDeferred(db);
    // Their statements died with the old session; the driver's DEALLOCATE would only fail.
    for (QSqlQuery& q : queries)
        q.finish();
    queries.clear();
}

int deferredStatementCount(const QSqlDatabase& db)
{
    DeferredStatements& d = deferred();
    const QMutexLocker lock(&d.mutex);
    const auto it = d.bySession.find(db.connectionName());
    return it == d.bySession.end() ? 0 : int(it->second.size());
}

namespace {

// Keyed by connection name, then by the statement's text as the caller wrote it. The session's
// identity is checked at every hand-out: statements of an earlier server session on the same
// name are never executed.
struct ReusedSession
{
    ServerSession session;
    std::multimap<QString, QSqlQuery> statements;
    // An earlier server session's, on a connection that may now be in a transaction of the new
    // one: their DEALLOCATE would fail there and abort it, so they are freed once it is idle.
    std::vector<QSqlQuery> stale;
};

struct ReusedStatements
{
    QMutex mutex;
    std::map<QString, ReusedSession> bySession;
};

ReusedStatements& reused()
{
    // Never destroyed: at the process's exit the SQL driver's code may already be gone, and the
    // server ends the statements with the connection anyway.
    static auto* r = new ReusedStatements;
    return *r;
}

// At most this many statements of one text per session: enough for a query nested in a loop over
// another of the same text; more would only be kept for nothing.
constexpr std::size_t kReusedPerText = 2;

bool sessionIdle(const QSqlDatabase& db) noexcept
{
    PGconn* conn = db.isOpen() ? pgConnection(db) : nullptr;
    return conn && PQstatus(conn) == CONNECTION_OK && PQtransactionStatus(conn) == PQTRANS_IDLE;
}

// The session's entry, made current: statements of an earlier server session are set aside.
ReusedSession& currentEntry(ReusedStatements& r, const QString& name, const ServerSession& now)
{
    ReusedSession& s = r.bySession[name];
    if (s.session != now) {
        for (auto& [text, query] : s.statements)
            s.stale.push_back(std::move(query));
        s.statements.clear();
        s.session = now;
    }
    return s;
}

std::optional<QSqlQuery> takeReused(const QSqlDatabase& db, const QString& sql)
{
    const ServerSession now = serverSession(db);
    const bool idle = sessionIdle(db);
    std::vector<QSqlQuery> stale;
    std::optional<QSqlQuery> out;
    {
        ReusedStatements& r = reused();
        const QMutexLocker lock(&r.mutex);
        ReusedSession& s = currentEntry(r, db.connectionName(), now);
        if (const auto it = s.statements.find(sql); it != s.statements.end()) {
            out = std::move(it->second);
            s.statements.erase(it);
        }
        if (idle)
            stale = std::move(s.stale);
    }
    return out; // the stale ones are freed here, outside the lock
}

// False when the session will not keep it: the caller frees it as any other statement.
bool keepReused(const QSqlDatabase& db, const QString& sql, const ServerSession& preparedOn,
                QSqlQuery& query)
{
    if (!db.isOpen() || connectionLost(db))
        return false; // the driver has no connection to free it on: nothing reaches the server
    const ServerSession now = serverSession(db);
    ReusedStatements& r = reused();
    const QMutexLocker lock(&r.mutex);
    ReusedSession& s = currentEntry(r, db.connectionName(), now);
    query.finish(); // drops the rows still held, keeps the statement
    if (now != preparedOn)
        s.stale.push_back(std::move(query)); // the connection is on another server session now
    else if (s.statements.count(sql) < kReusedPerText)
        s.statements.emplace(sql, std::move(query));
    else
        return false;
    return true;
}

std::vector<QSqlQuery> takeAllReused(const QSqlDatabase& db)
{
    ReusedStatements& r = reused();
    const QMutexLocker lock(&r.mutex);
    const auto it = r.bySession.find(db.connectionName());
    if (it == r.bySession.end())
        return {};
    std::vector<QSqlQuery> out = std::move(it->second.stale);
    for (auto& [text, query] : it->second.statements)
        out.push_back(std::move(query));
    r.bySession.erase(it);
    return out;
}

} // namespace

ServerSession serverSession(const QSqlDatabase& db)
{
    PGconn* conn = db.isOpen() ? pgConnection(db) : nullptr;
    return {db.driver(), conn ? PQbackendPID(conn) : 0, sessionGeneration(db)};
}

void releaseReusedStatements(const QSqlDatabase& db)
{
    // Freed on the session now. Inside an aborted transaction the server refuses the DEALLOCATE
    // (logged): they then live on until the session ends, which is no harm.
    std::vector<QSqlQuery> queries = takeAllReused(db);
    queries.clear();
}

void forgetReusedStatements(const QSqlDatabase& db)
{
    // Their server session is gone: no DEALLOCATE of theirs may reach the one that follows, where
    // it would fail and abort a transaction. Called before the connection is re-established, the
    // driver finds no connection to send it on.
    std::vector<QSqlQuery> queries = takeAllReused(db);
    queries.clear();
}

int reusedStatementCount(const QSqlDatabase& db)
{
    ReusedStatements& r = reused();
    const QMutexLocker lock(&r.mutex);
    const auto it = r.bySession.find(db.connectionName());
    return it == r.bySession.end() ? 0 : int(it->second.statements.size());
}

Query::~Query()
{
    if (m_options.testFlag(Reused) && !m_failed && keepReused(m_db, m_sql, m_session, m_query))
        return;
    if (!sessionAborted(m_db))
        return;
    DeferredStatements& d = deferred();
    const QMutexLocker lock(&d.mutex);
    d.bySession[m_db.connectionName()].push_back(std::move(m_query));
}

Query::Query(const QSqlDatabase& db, const QString& sql, Options options)
    : m_db(db)
    , m_sql(sql)
    , m_parsed(parseStatement(sql))
    , m_values(m_parsed.params.size())
    , m_bound(m_parsed.params.size(), false)
    , m_options(options)
    , m_query(db)
{
    if (!m_db.isOpen())
        throw DatabaseError(QStringLiteral("Não conectado ao banco de dados"),
                            QStringLiteral("08003"), sql);
    releaseDeferredStatements(m_db);
    m_session = serverSession(m_db);
    // In an aborted transaction the prepare fails as any statement would, with the same error.
    if (m_options.testFlag(Reused) && !sessionAborted(m_db)) {
        if (std::optional<QSqlQuery> kept = takeReused(m_db, m_sql)) {
            m_query = std::move(*kept);
            return;
        }
    }
    m_query.setForwardOnly(false);
    QElapsedTimer clock;
    clock.start();
    const bool prepared = m_query.prepare(m_parsed.text);
    StatementClock& total = statementClock();
    total.nanoseconds += clock.nsecsElapsed();
    ++total.prepares;
    if (!prepared)
        raiseSqlError(m_query.lastError(), m_sql);
}

bool Query::hasParam(const QString& name) const
{
    return m_parsed.params.contains(name.toUpper());
}

Query& Query::bind(const QString& name, const QVariant& value, BindMode mode)
{
    const QString key = (name.startsWith(u':') ? name.mid(1) : name).toUpper();
    const qsizetype index = m_parsed.params.indexOf(key);
    if (index < 0)
        throw Error(QStringLiteral("Parâmetro '%1' não encontrado no comando SQL").arg(key));
    m_values[index] = toBindValue(value, mode);
    m_bound[index] = true;
    return *this;
}

Query& Query::exec()
{
    for (qsizetype i = 0; i < m_parsed.params.size(); ++i) {
        if (!m_bound[i] && !m_options.testFlag(UnboundIsNull))
            throw Error(QStringLiteral("Parâmetro '%1' sem valor").arg(m_parsed.params[i]));
    }
    // Positional binding: the statement already carries $n, so Qt has nothing to rename.
    for (qsizetype i = 0; i < m_values.size(); ++i)
        m_query.bindValue(int(i), m_values[i]);
    QElapsedTimer clock;
    clock.start();
    const bool executed = m_query.exec();
    StatementClock& total = statementClock();
    total.nanoseconds += clock.nsecsElapsed();
    ++total.statements;
    m_failed = !executed;
    if (!executed)
        raiseSqlError(m_query.lastError(), m_sql);
    return *this;
}

StatementClock& statementClock()
{
    thread_local StatementClock clock;
    return clock;
}

QVariant Query::value(const QString& column) const
{
    const int index = m_query.record().indexOf(column);
    if (index < 0)
        throw Error(QStringLiteral("Campo '%1' não encontrado").arg(column));
    return m_query.value(index);
}

QVariant Query::scalar()
{
    exec();
    return m_query.next() ? m_query.value(0) : QVariant();
}

void Query::execDirect(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        raiseSqlError(q.lastError(), sql);
}

} // namespace zeran
