/*
 * Tests the Transaction guard against a table tx that init creates afresh for each test. A
 * Transaction that finds no transaction open begins one and rolls it back when destroyed unless
 * committed. One nested inside a transaction already open, even one begun with plain SQL, leaves
 * the outer transaction to its owner. The tests also check that tolerateDatabaseError keeps an
 * open transaction usable after a failed statement, and that without it PostgreSQL refuses every
 * later statement.
 */
#include "host/core/errors.h"
#include "host/core/sqlquery.h"
#include "host/core/transaction.h"
#include "tests/support/testsupport.h"

using namespace zeran;
using zeran::test::LibraryFixture;

namespace {
int count(const QSqlDatabase& db)
{
    return Query(db, QStringLiteral("select count(*) from tx")).scalar().toInt();
}
void insert(const QSqlDatabase& db, int id)
{
    Query(db, QStringLiteral("insert into tx values (:id)")).bind(QStringLiteral("id"), id).exec();
}
} // namespace

class TestTransaction : public QObject
{
    Q_OBJECT

    std::optional<LibraryFixture> t;

private slots:
    void init()
    {
        t.emplace();
        // A fixture that did not start gets no table, and init returns early rather than running
        // SQL on it.
        if (!t->ok())
            return;
        Query::execDirect(t->db(), QStringLiteral("create table tx (id int primary key)"));
    }
    void cleanup() { t.reset(); }

    void rollsBackUnlessCommitted()
    {
        {
            Transaction tr(t->db());
            QVERIFY(tr.ownsTransaction());
            QVERIFY(inTransaction(t->db()));
            insert(t->db(), 1);
        }
        QVERIFY(!inTransaction(t->db()));
        QCOMPARE(count(t->db()), 0);
        {
            Transaction tr(t->db());
            insert(t->db(), 1);
            tr.commit();
        }
        QCOMPARE(count(t->db()), 1);
    }

    void exceptionInsideRollsBack()
    {
        try {
            Transaction tr(t->db());
            insert(t->db(), 1);
            // 23505 is PostgreSQL's unique-violation state. The second insert of id 1 breaks the
            // primary key and throws, so commit is never reached and the destructor also undoes
            // row 1.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("23505")));
            insert(t->db(), 1);
            tr.commit();
        } catch (const DatabaseError&) {
        }
        QVERIFY(!inTransaction(t->db()));
        QCOMPARE(count(t->db()), 0);
        insert(t->db(), 2); // the session is usable again
        QCOMPARE(count(t->db()), 1);
    }

    void innerTransactionDoesNotEndTheCallersOne()
    {
        // The host opened a transaction on the shared session with plain SQL.
        Query::execDirect(t->db(), QStringLiteral("begin"));
        insert(t->db(), 1);
        {
            Transaction inner(t->db());
            // With a transaction already open, the guard does not own one. Destroying it
            // uncommitted undoes only row 2, leaving row 1 and the caller's transaction in place.
            QVERIFY(!inner.ownsTransaction());
            insert(t->db(), 2);
        } // inner rolled back: only its own row goes
        QVERIFY(inTransaction(t->db()));
        QCOMPARE(count(t->db()), 1);
        {
            Transaction inner(t->db());
            insert(t->db(), 3);
            inner.commit(); // releases its savepoint; the caller still decides
        }
        QVERIFY(inTransaction(t->db()));
        // Rolling back the caller's transaction also removes rows 1 and 3: the inner commit did
        // not make them permanent.
        Query::execDirect(t->db(), QStringLiteral("rollback"));
        QCOMPARE(count(t->db()), 0);
    }

    void toleratedErrorKeepsTheTransactionAlive()
    {
        Transaction tr(t->db());
        insert(t->db(), 1);
        QString error;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("23505")));
        // The duplicate insert fails inside tolerateDatabaseError, which returns false and puts
        // text naming tx_pkey into error. The transaction stays usable, so row 2 goes in and the
        // commit keeps two rows.
        const bool ok = tolerateDatabaseError(
            t->db(), [&] { insert(t->db(), 1); }, &error);
        QVERIFY(!ok);
        QVERIFY(error.contains(QStringLiteral("tx_pkey")));
        QVERIFY(tolerateDatabaseError(t->db(), [&] { insert(t->db(), 2); }));
        tr.commit();
        QCOMPARE(count(t->db()), 2);
    }

    void withoutSavepointAnErrorPoisonsTheTransaction()
    {
        // Why the savepoints exist: PostgreSQL refuses everything after an error.
        Transaction tr(t->db());
        // 42P01 is the undefined-table state. The pattern also accepts 23505.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("23505|42P01")));
        QVERIFY_THROWS_EXCEPTION(
            DatabaseError,
            Query::execDirect(t->db(), QStringLiteral("select * from no_such_table")));
        // 25P02: after the earlier error the server refuses the insert, and the exception reports
        // this through isTransactionAborted.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("25P02")));
        try {
            insert(t->db(), 5);
            QFAIL("statement ran in an aborted transaction");
        } catch (const DatabaseError& e) {
            QVERIFY(e.isTransactionAborted());
        }
    }
};

ZERAN_TEST_MAIN(TestTransaction)
#include "tst_transaction.moc"
