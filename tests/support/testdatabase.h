#pragma once
// A fresh ERP database for one test, cloned from the template that ./test installed, so tests
// never see each other's rows; dropped with every connection opened on it.
//
// ./test marks its environment (ZERAN_TEST_HARNESS=1). There a database that cannot be cloned or
// opened fails the calling test with the server's reason: a run that could not reach its
// database must not come out green. A program run by hand outside the harness skips the test.
// Either way ok() is false, and the test must stop.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace zeran::test {

// What a re-established session must answer as before: current_user, the company
// (pkg_zeran.get_empresa), DateStyle and lc_numeric.
QStringList sessionSetupAnswers(const QSqlDatabase& db);

// From now on, a session that reads zeran_pec.qualidade_carcaca ends its own backend in the
// middle of the statement: a connection lost half-way through an action (a test's own clone, set
// up through the superuser's connection db).
void perderSessaoAoLerQualidades(const QSqlDatabase& db);

class TestDatabase
{
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    bool ok() const { return m_db.isOpen(); }
    // Why the database is missing: libpq's text, or the harness's absence.
    const QString& error() const { return m_error; }
    // The harness superuser's connection.
    QSqlDatabase db() const { return m_db; }
    const QString& name() const { return m_name; }
    // Another session on the same database; as a demo login when login is given. Check isOpen()
    // and lastError() of the result.
    QSqlDatabase openSession(const QString& connectionName, const QString& login = QString());

    // True when ./test started the program (it exports ZERAN_TEST_HARNESS=1).
    static bool harnessAvailable();
    // A demo login's password from the file ./test wrote; the name's case does not matter (the
    // ERP spells users in upper case, the server's roles are lower case).
    static QString loginPassword(const QString& login);

private:
    QString m_name;
    QString m_error;
    QSqlDatabase m_db;
    QStringList m_connections;
};

} // namespace zeran::test
