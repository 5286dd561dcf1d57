/*
 * Clones a fresh PostgreSQL database from a template through a short-lived superuser connection on
 * the maintenance database "postgres", then opens the test's own connection to it. Host, port and
 * superuser come from PG* environment variables, and demo-login passwords come from a file of
 * NAME=password lines. Every named Qt connection opened on the clone is recorded, so the
 * destructor can close and remove each one before it drops the database WITH (FORCE). Two free
 * helpers act on a test's clone: one makes reading a table end the reader's own session, and one
 * reads back a session's setup values.
 */
#include "tests/support/testdatabase.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>

namespace zeran::test {

namespace {

// An unset variable yields an empty string, so callers treat "unset" and "empty" alike.
QString env(const char* name)
{
    return qEnvironmentVariable(name);
}

// Registers a QPSQL connection under connectionName, which the caller must later pass to
// removeDatabase. A failed open is not reported here, so callers check isOpen() and lastError() on
// the handle. An empty password is never set on the connection.
QSqlDatabase openConnection(const QString& connectionName, const QString& database,
                            const QString& user, const QString& password)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    db.setHostName(env("PGHOST"));
    db.setPort(env("PGPORT").toInt());
    db.setDatabaseName(database);
    db.setUserName(user);
    if (!password.isEmpty())
        db.setPassword(password);
    db.open();
    return db;
}

// Runs one statement as the harness superuser on the maintenance database; the error text, or
// an empty string.
QString adminExec(const QString& sql)
{
    const QString name = QStringLiteral("zeran_test_admin");
    QString error;
    {
        // The inner scope lets the last handle on the connection go before removeDatabase, which
        // Qt expects of a connection it removes.
        QSqlDatabase admin =
            openConnection(name, QStringLiteral("postgres"), env("PGUSER"), QString());
        if (!admin.isOpen()) {
            error = admin.lastError().text();
        } else {
            QSqlQuery q(admin);
            if (!q.exec(sql))
                error = q.lastError().text();
        }
        admin.close();
    }
    QSqlDatabase::removeDatabase(name);
    return error;
}

} // namespace

bool TestDatabase::harnessAvailable()
{
    return env("ZERAN_TEST_HARNESS") == QLatin1String("1");
}

QString TestDatabase::loginPassword(const QString& login)
{
    // A missing or unreadable file, or no matching line, yields an empty password.
    QFile file(env("ERP_LOGINS_FILE"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        const qsizetype eq = line.indexOf(u'=');
        // eq > 0 skips lines with no name or no '='. Everything after the first '=' is the
        // password, so it may itself hold '='. For example, the line "DEMO=a=b" with login "demo"
        // returns "a=b".
        if (eq > 0 && line.left(eq).compare(login, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return QString();
}

TestDatabase::TestDatabase()
{
    // Outside the harness, m_name stays empty, so the destructor does nothing. qSkip only records
    // the skip, and the test must still stop on ok().
    if (!harnessAvailable()) {
        m_error = QStringLiteral("needs the database harness (./test)");
        QTest::qSkip(qPrintable(m_error), __FILE__, __LINE__);
        return;
    }
    // ERP_TEMPLATE_DB, when set, names the template instead of erp_template.
    const QString templ =
        env("ERP_TEMPLATE_DB").isEmpty() ? QStringLiteral("erp_template") : env("ERP_TEMPLATE_DB");
    // Id128 gives lowercase hex with no braces, so the name is "t_" plus 16 hex digits. It starts
    // with a letter and can stand unquoted in the CREATE and DROP statements.
    const QString name = QStringLiteral("t_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
    m_error = adminExec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(name, templ));
    if (m_error.isEmpty()) {
        // Set as soon as the clone exists, so the destructor drops it even when opening it fails
        // below.
        m_name = name; // dropped from here on
        // The connection is named after the database, and it is recorded so the destructor removes
        // it.
        m_db = openConnection(m_name, m_name, env("PGUSER"), QString());
        m_connections << m_name;
        if (!m_db.isOpen())
            m_error = m_db.lastError().text();
    }
    // qFail only records the failure, and construction still completes with ok() false.
    if (!m_error.isEmpty())
        QTest::qFail(qPrintable(QStringLiteral("no test database (clone of %1 on %2): %3")
                                    .arg(templ, env("PGHOST"), m_error)),
                     __FILE__, __LINE__);
}

QSqlDatabase TestDatabase::openSession(const QString& connectionName, const QString& login)
{
    // With no login, the session runs as the superuser with no password; otherwise it runs as that
    // role with the password from the logins file.
    const QString user = login.isEmpty() ? env("PGUSER") : login;
    const QString password = login.isEmpty() ? QString() : loginPassword(login);
    // Recorded before opening, so a session that failed to open is still removed by the
    // destructor.
    m_connections << connectionName;
    return openConnection(connectionName, m_name, user, password);
}

TestDatabase::~TestDatabase()
{
    if (m_name.isEmpty())
        return;
    // Releases the member's handle first, so removeDatabase does not find the main connection
    // still held.
    m_db = QSqlDatabase();
    for (const QString& c : std::as_const(m_connections)) {
        {
            // Passing false looks the connection up without opening it again.
            QSqlDatabase db = QSqlDatabase::database(c, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(c);
    }
    // FORCE ends any sessions still on the clone. A failed drop only warns, because a destructor
    // cannot fail the test.
    if (const QString error =
            adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
        !error.isEmpty())
        qWarning("test database %s not dropped: %s", qPrintable(m_name), qPrintable(error));
}

// Must run as a role that may rename the table and create in both schemas. The SECURITY DEFINER
// function calls pg_terminate_backend on the caller's own pid, and the view takes the table's name
// with that function in its WHERE. A read through the view therefore calls the function and loses
// its session. The grants let other logins read the view and call the function. On error, QFAIL
// returns from this helper only.
void perderSessaoAoLerQualidades(const QSqlDatabase& db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral(R"(
            CREATE FUNCTION public.encerra_a_propria_sessao() RETURNS boolean
                LANGUAGE plpgsql SECURITY DEFINER AS $$
            BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); RETURN true; END $$;
            ALTER TABLE zeran_pec.qualidade_carcaca RENAME TO qualidade_carcaca_real;
            CREATE VIEW zeran_pec.qualidade_carcaca AS
                SELECT * FROM zeran_pec.qualidade_carcaca_real WHERE encerra_a_propria_sessao();
            GRANT SELECT ON zeran_pec.qualidade_carcaca TO PUBLIC;
            GRANT EXECUTE ON FUNCTION public.encerra_a_propria_sessao() TO PUBLIC;)")))
        QFAIL(qPrintable(q.lastError().text()));
}

// On failure, the result is a single-element list holding the error text, so comparing it with the
// expected four values fails and shows the reason.
QStringList sessionSetupAnswers(const QSqlDatabase& db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("select current_user::text, pkg_zeran.get_empresa()::text, "
                               "current_setting('DateStyle'), current_setting('lc_numeric')")) ||
        !q.next())
        return {q.lastError().text()};
    return {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
            q.value(3).toString()};
}

} // namespace zeran::test
