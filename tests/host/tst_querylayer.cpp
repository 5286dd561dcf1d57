/*
 * Tests the query layer: how parseStatement rewrites named placeholders into numbered ones and
 * which texts it refuses, then, against a live database from LibraryFixture, how Query binds
 * values, converts them and reports errors. The later tests follow the server-side statements of
 * Query::Reused queries by reading pg_prepared_statements, statementClock and reusedStatementCount
 * before and after. Each one takes its baselines after any setup that itself prepares. Every
 * database test returns early, and so passes, when the fixture is not ok.
 */
#include "host/core/errors.h"
#include "host/core/sqlquery.h"
#include "host/core/transaction.h"
#include "tests/support/testsupport.h"

#include <QDateTime>
#include <QSqlQuery>

using namespace zeran;
using zeran::test::LibraryFixture;

namespace {
// The server-side statements of the session, counted without preparing one more.
int preparados(const QSqlDatabase& db)
{
    // Executed directly with nothing bound, so taking the count adds no prepared statement. It
    // returns -1 when the query fails or yields no row.
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("select count(*) from pg_prepared_statements")) || !q.next())
        return -1;
    return q.value(0).toInt();
}
} // namespace

class TestQueryLayer : public QObject
{
    Q_OBJECT

private slots:
    void parsesPlaceholders_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QStringList>("params");
        // Names match case-insensitively and the list holds them upper-cased. Numbers follow the
        // order of first appearance, so PESO is $1 both times and TARA is $2.
        QTest::newRow("one name in two spellings is one parameter")
            << "select :peso + :PESO, :Tara"
            << "select $1 + $1, $2" << QStringList{"PESO", "TARA"};
        // A double colon is a cast and := is an assignment, so only :a counts as a parameter.
        QTest::newRow("casts and assignment are not placeholders")
            << "select :a::numeric, x := 1"
            << "select $1::numeric, x := 1" << QStringList{"A"};
        QTest::newRow("quoted text and identifiers are left alone")
            << "select 'a:zz', \"b:c\", :v"
            << "select 'a:zz', \"b:c\", $1" << QStringList{"V"};
        // The doubled quote stays inside the literal, so the :x there is text and not a parameter.
        QTest::newRow("escaped quote inside a literal")
            << "select 'it''s :x', :y"
            << "select 'it''s :x', $1" << QStringList{"Y"};
        // In an E'' string the backslash escapes the quote, so the literal runs on to the next
        // quote and :x stays inside it.
        QTest::newRow("E-string with a backslash-escaped quote")
            << "select E'\\':x', :y"
            << "select E'\\':x', $1" << QStringList{"Y"};
        // Both kinds of comment are dropped from the sent text but their surrounding spaces stay.
        // The time inside the line comment is therefore not taken for a parameter.
        QTest::newRow("comments are not sent") << "select /*PRG #5107*/ :a -- at 10:30\n from dual"
                                               << "select   $1  \n from dual" << QStringList{"A"};
        // Digits alone form a name, which is kept as "1" and still numbered by first appearance.
        QTest::newRow("numeric names as the look-up helpers use")
            << "where x = :1"
            << "where x = $1" << QStringList{"1"};
    }
    void parsesPlaceholders()
    {
        QFETCH(QString, sql);
        QFETCH(QString, sent);
        QFETCH(QStringList, params);
        const ParsedStatement p = parseStatement(sql);
        QCOMPARE(p.text, sent);
        QCOMPARE(p.params, params);
    }

    // Each row holds text the rewriting cannot handle as named placeholders: dollar quoting, a
    // bare ?, an existing $n or an unclosed literal. parseStatement must throw Error for each of
    // them.
    void refusesWhatQtWouldMangle_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("dollar-quoted body") << "do $$ begin perform :x; end $$";
        QTest::newRow("tagged dollar quote") << "select $f$:x$f$";
        QTest::newRow("bare question mark") << "select data ? 'k' from t";
        QTest::newRow("positional parameter") << "select $1";
        QTest::newRow("unterminated literal") << "select 'abc";
    }
    void refusesWhatQtWouldMangle()
    {
        QFETCH(QString, sql);
        QVERIFY_THROWS_EXCEPTION(Error, parseStatement(sql));
    }

    void bindsByCanonicalName()
    {
        LibraryFixture t;
        if (!t.ok())
            return;
        Query q(t.db(),
                QStringLiteral("select :peso::numeric * 2, :PESO::numeric + :tara::numeric"));
        // Two names are spelled three ways. :Peso with its colon and TARA in capitals both reach
        // their placeholders, so 2.5*2 = 5 and 2.5+1 = 3.5.
        q.bind(QStringLiteral(":Peso"), 2.5).bind(QStringLiteral("TARA"), 1);
        q.exec();
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toDouble(), 5.0);
        QCOMPARE(q.value(1).toDouble(), 3.5);
    }

    void missingAndUnknownParametersAreErrors()
    {
        LibraryFixture t;
        if (!t.ok())
            return;
        Query q(t.db(), QStringLiteral("select :a::int, :b::int"));
        // An unknown name fails at bind, before anything runs, while a parameter left unbound
        // fails only at exec.
        QVERIFY_THROWS_EXCEPTION(Error, q.bind(QStringLiteral("c"), 1));
        q.bind(QStringLiteral("a"), 1);
        QVERIFY_THROWS_EXCEPTION(Error, q.exec());

        // With UnboundIsNull, the unbound :b is sent as NULL instead of failing.
        Query lenient(t.db(), QStringLiteral("select :a::int, :b::int"), Query::UnboundIsNull);
        lenient.bind(QStringLiteral("a"), 1).exec();
        QVERIFY(lenient.next());
        QVERIFY(lenient.value(1).isNull());
    }

    void emptyTextIsNullUnlessKept()
    {
        LibraryFixture t;
        if (!t.ok())
            return;
        Query q(t.db(), QStringLiteral("select :a::text is null, :b::text is null, :c::text"));
        // By default an empty string binds as NULL, while KeepEmpty sends it as ''. The third
        // value carries a quote, a backslash and a non-ASCII letter, and all of them must come
        // back unchanged.
        q.bind(QStringLiteral("a"), QString(""))
            .bind(QStringLiteral("b"), QString(""), Query::KeepEmpty)
            .bind(QStringLiteral("c"), QStringLiteral("O'Brien \\ ü"))
            .exec();
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toBool(), true);
        QCOMPARE(q.value(1).toBool(), false);
        QCOMPARE(q.value(2).toString(), QStringLiteral("O'Brien \\ ü"));
    }

    void typedValuesRoundTrip()
    {
        LibraryFixture t;
        if (!t.ok())
            return;
        const QDateTime when(QDate(2026, 12, 15), QTime(23, 30, 5));
        Query q(t.db(), QStringLiteral("select :ts::timestamp(0), :d::date, :n::numeric(14,3), "
                                       ":big::bigint, (:ts::timestamp(0))::date"));
        // The bigint is above 2^53, so any trip through a double would alter it. The last column
        // checks that the server reads the date of the timestamp as it was bound.
        q.bind(QStringLiteral("ts"), when)
            .bind(QStringLiteral("d"), QDate(2026, 2, 28))
            .bind(QStringLiteral("n"), 12.345)
            .bind(QStringLiteral("big"), qlonglong(9007199254740993LL))
            .exec();
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toDateTime(), when); // no shift through the session's time zone
        QCOMPARE(q.value(1).toDate(), QDate(2026, 2, 28));
        QCOMPARE(q.value(2).toDouble(), 12.345);
        QCOMPARE(q.value(3).toLongLong(), 9007199254740993LL);
        QCOMPARE(q.value(4).toDate(), QDate(2026, 12, 15));
    }

    void failedStatementCarriesServerTextAndState()
    {
        LibraryFixture t;
        if (!t.ok())
            return;
        // execDirect runs the text as it stands, without placeholders.
        Query::execDirect(t.db(), QStringLiteral("create temp table qx (id int primary key)"));
        Query ins(t.db(), QStringLiteral("insert into qx values (:id)"));
        ins.bind(QStringLiteral("id"), 1).exec();
        // The layer logs each failed statement, and this warning must contain the constraint name,
        // the SQLSTATE and the statement text.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("statement failed:.*qx_pkey.*"
                                                               "23505.*insert into qx")));
        try {
            ins.exec();
            QFAIL("a duplicate key was accepted");
        } catch (const DatabaseError& e) {
            // 23505 is PostgreSQL's unique_violation code. The message is the server's text
            // without the driver's prefix, and statement() gives the text as written, still with
            // :id.
            QCOMPARE(e.sqlState(), QStringLiteral("23505"));
            QVERIFY2(e.message().contains(QStringLiteral("qx_pkey")), qPrintable(e.message()));
            QVERIFY(!e.message().contains(QStringLiteral("QPSQL")));
            QCOMPARE(e.statement(), QStringLiteral("insert into qx values (:id)"));
        }
    }

    void reusedStatementIsPreparedOnceAndRebound()
    {
        LibraryFixture t;
        if (!t.ok())
            return;
        const QSqlDatabase db = t.db();
        const QString sql = QStringLiteral("select :a::int * 10 + :b::int, :t::text is null");
        // Both baselines are read before the loop so that only the loop's own preparation is
        // counted.
        const int antes = preparados(db);
        const int prepares = statementClock().prepares;
        // Past the fifth run, where the server may switch the statement to a generic plan.
        for (int i = 0; i < 8; ++i) {
            // Each pass builds a new Query of the same text. Reused makes them share one server
            // statement, so the count stays one above the baseline on every pass.
            Query q(db, sql, Query::Reused);
            q.bind(QStringLiteral("a"), i)
                .bind(QStringLiteral("b"), i + 1)
                .bind(QStringLiteral("t"), i % 2 ? QString() : QStringLiteral("x"))
                .exec();
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), i * 10 + i + 1);
            QCOMPARE(q.value(1).toBool(), i % 2 == 1); // empty still binds as NULL
            QCOMPARE(preparados(db), antes + 1);
        }
        // Eight runs cause exactly one prepare, and the layer keeps one statement for this
        // connection.
        QCOMPARE(statementClock().prepares - prepares, 1);
        QCOMPARE(reusedStatementCount(db), 1);

        // A kept statement carries nothing of the query before: binding stays strict, and a
        // parameter left unset where that is allowed is NULL, not the previous value.
        Query strict(db, sql, Query::Reused);
        strict.bind(QStringLiteral("a"), 1);
        QVERIFY_THROWS_EXCEPTION(Error, strict.exec());
        const QString lenient = QStringLiteral("select :a::int");
        // A kept statement bound with a value returns that value. The next query of the same text,
        // with nothing bound, returns NULL and not the earlier 5.
        QCOMPARE(Query(db, lenient, Query::Reused | Query::UnboundIsNull)
                     .bind(QStringLiteral("a"), 5)
                     .scalar()
                     .toInt(),
                 5);
        QVERIFY(Query(db, lenient, Query::Reused | Query::UnboundIsNull).scalar().isNull());
    }

    void nestedQueriesOfOneTextEachHaveTheirOwn()
    {
        LibraryFixture t;
        if (!t.ok())
            return;
        const QSqlDatabase db = t.db();
        const QString sql = QStringLiteral("select g from generate_series(1, :n::int) g");
        const int antes = preparados(db);
        {
            // While outer still has rows pending, inner and third cannot share its statement, so
            // each prepares its own and three exist at once.
            Query outer(db, sql, Query::Reused);
            outer.bind(QStringLiteral("n"), 3).exec();
            QVERIFY(outer.next());
            QCOMPARE(outer.value(0).toInt(), 1);
            {
                Query inner(db, sql, Query::Reused);
                inner.bind(QStringLiteral("n"), 5).exec();
                QCOMPARE(inner.size(), 5);
                Query third(db, sql, Query::Reused);
                QCOMPARE(third.bind(QStringLiteral("n"), 7).exec().size(), 7);
                QCOMPARE(preparados(db), antes + 3);
            }
            // The outer rows are its own still.
            QCOMPARE(outer.size(), 3);
            QVERIFY(outer.next());
            QCOMPARE(outer.value(0).toInt(), 2);
        }
        // A few are kept for the next nesting; the rest are freed.
        QCOMPARE(reusedStatementCount(db), 2);
        // Two stay prepared on the server, matching the number the layer keeps.
        QCOMPARE(preparados(db), antes + 2);
    }

    // Prepared statements outlive a rollback: the one that ran is kept, the one that failed is
    // freed after the rollback, and the kept one runs with new values afterwards.
    void reusedStatementAfterAnAbortedTransaction_data()
    {
        QTest::addColumn<bool>("savepoint");
        QTest::newRow("transaction rolled back") << false;
        QTest::newRow("savepoint rolled back inside the caller's transaction") << true;
    }
    void reusedStatementAfterAnAbortedTransaction()
    {
        QFETCH(bool, savepoint);
        LibraryFixture t;
        if (!t.ok())
            return;
        const QSqlDatabase db = t.db();
        Query::execDirect(db, QStringLiteral("create temp table qr (id int primary key)"));
        const QString ins = QStringLiteral("insert into qr values (:id)");
        // Every insert goes through a Reused Query of one text. The first call prepares the kept
        // statement before the baselines are taken.
        const auto inserir = [&](int id) {
            Query(db, ins, Query::Reused).bind(QStringLiteral("id"), id).exec();
        };
        inserir(1);
        const int antes = preparados(db);
        const int prepares = statementClock().prepares;
        // ok reuses the kept statement. duplicate is opened while ok is alive, so it needs a
        // second statement, and its id 2 fails with 23505 and aborts the transaction.
        const auto falhar = [&] {
            Query ok(db, ins, Query::Reused);
            ok.bind(QStringLiteral("id"), 2).exec();
            Query duplicate(db, ins, Query::Reused);
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("23505")));
            duplicate.bind(QStringLiteral("id"), 2).exec();
        }; // both unwound while the transaction is aborted

        // In the savepoint case the outer Transaction stays open across the failure and commits at
        // the end, so ids 2 and 3 are inserted inside it.
        std::optional<Transaction> outer;
        if (savepoint) {
            outer.emplace(db);
            // tolerateDatabaseError returns false here because the call inside it failed.
            QVERIFY(!tolerateDatabaseError(db, falhar));
        } else {
            try {
                // The exception leaves this scope with tr uncommitted, and the checks that follow
                // expect the transaction to be rolled back.
                Transaction tr(db);
                falhar();
                QFAIL("a duplicate key was accepted");
            } catch (const DatabaseError& e) {
                QCOMPARE(e.sqlState(), QStringLiteral("23505"));
            }
        }
        QVERIFY(!transactionAborted(db));
        // Statements freed while the transaction was aborted wait on a deferred list, which must
        // be empty once the rollback is done.
        QCOMPARE(deferredStatementCount(db), 0);
        // Id 2 was rolled back, so it can be inserted again through the kept statement.
        inserir(2);
        inserir(3);
        if (outer)
            outer->commit();
        QCOMPARE(Query(db, QStringLiteral("select string_agg(id::text, ',' order by id) from qr"))
                     .scalar()
                     .toString(),
                 QStringLiteral("1,2,3"));
        QCOMPARE(statementClock().prepares - prepares, 2); // the failed one, and the count above
        // The failed statement is gone and the count query left nothing behind, so the server
        // again holds just the kept one.
        QCOMPARE(preparados(db), antes);
        QCOMPARE(reusedStatementCount(db), 1);
    }
};

ZERAN_TEST_MAIN(TestQueryLayer)
#include "tst_querylayer.moc"
