#include "host/core/errors.h"
#include "host/core/sqlquery.h"
#include "tests/support/testsupport.h"

#include <QDateTime>

using namespace zeran;
using zeran::test::LibraryFixture;

class TestQueryLayer : public QObject
{
    Q_OBJECT

private slots:
    void parsesPlaceholders_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QStringList>("params");
        QTest::newRow("one name in two spellings is one parameter")
            << "select :peso + :PESO, :Tara"
            << "select $1 + $1, $2" << QStringList{"PESO", "TARA"};
        QTest::newRow("casts and assignment are not placeholders")
            << "select :a::numeric, x := 1"
            << "select $1::numeric, x := 1" << QStringList{"A"};
        QTest::newRow("quoted text and identifiers are left alone")
            << "select 'a:zz', \"b:c\", :v"
            << "select 'a:zz', \"b:c\", $1" << QStringList{"V"};
        QTest::newRow("escaped quote inside a literal")
            << "select 'it''s :x', :y"
            << "select 'it''s :x', $1" << QStringList{"Y"};
        QTest::newRow("E-string with a backslash-escaped quote")
            << "select E'\\':x', :y"
            << "select E'\\':x', $1" << QStringList{"Y"};
        QTest::newRow("comments are not sent") << "select /*PRG #5107*/ :a -- at 10:30\n from dual"
                                               << "select   $1  \n from dual" << QStringList{"A"};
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
        QVERIFY_THROWS_EXCEPTION(Error, q.bind(QStringLiteral("c"), 1));
        q.bind(QStringLiteral("a"), 1);
        QVERIFY_THROWS_EXCEPTION(Error, q.exec());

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
        Query::execDirect(t.db(), QStringLiteral("create temp table qx (id int primary key)"));
        Query ins(t.db(), QStringLiteral("insert into qx values (:id)"));
        ins.bind(QStringLiteral("id"), 1).exec();
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("statement failed:.*qx_pkey.*"
                                                               "23505.*insert into qx")));
        try {
            ins.exec();
            QFAIL("a duplicate key was accepted");
        } catch (const DatabaseError& e) {
            QCOMPARE(e.sqlState(), QStringLiteral("23505"));
            QVERIFY2(e.message().contains(QStringLiteral("qx_pkey")), qPrintable(e.message()));
            QVERIFY(!e.message().contains(QStringLiteral("QPSQL")));
            QCOMPARE(e.statement(), QStringLiteral("insert into qx values (:id)"));
        }
    }
};

ZERAN_TEST_MAIN(TestQueryLayer)
#include "tst_querylayer.moc"
