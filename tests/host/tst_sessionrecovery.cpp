// A session whose connection was lost comes back by itself at the next action, as the host
// handed it over; what was in flight is lost and never reported as done; a server that does not
// answer costs the action a few seconds, not the station.

#include "host/core/errors.h"
#include "host/core/guard.h"
#include "host/core/sqlquery.h"
#include "host/core/transaction.h"
#include "host/session/datamodule.h"
#include "host/session/library.h"
#include "host/session/sessionrecovery.h"
#include "host/ui/erro.h"
#include "tests/support/pgproxy.h"
#include "tests/support/testsupport.h"

#include <QElapsedTimer>
#include <QSqlError>

using namespace zeran;
using zeran::test::LibraryFixture;
using zeran::test::LibraryOptions;
using zeran::test::PgProxy;

class TestSessionRecovery : public QObject
{
    Q_OBJECT

    // The tests hand over sessions of their own: the host's set-up is what is under test.
    std::optional<LibraryFixture> t;
    QStringList errors;    // what the error dialog would have shown
    QStringList technical; // and the raw texts
    std::optional<zeran::test::ScopedSeam<ErrorHandler>> handler;

    // The host's session as a plant's host sets it up: its own role switch, company and formats.
    QSqlDatabase sessaoDoHost(const QString& name, const QString& login = "operador")
    {
        QSqlDatabase db = t->database().openSession(name, login);
        Query::execDirect(db, "SET ROLE zeran_user");
        Query::execDirect(db, "SET DateStyle = 'SQL, DMY'");
        Query::execDirect(db, "SET lc_numeric = 'C'");
        Query(db, "select pkg_zeran.set_empresa(1)").exec();
        return db;
    }

    void derrubar(const QSqlDatabase& db)
    {
        const int pid = Query(db, "select pg_backend_pid()").scalar().toInt();
        Query q(t->db(), "select pg_terminate_backend(:pid)");
        q.bind("pid", pid).exec();
        // The backend is gone once it no longer shows among the server's sessions.
        for (int i = 0; i < 50; ++i) {
            Query gone(t->db(), "select count(*) from pg_stat_activity where pid = :pid");
            gone.bind("pid", pid);
            if (gone.scalar().toInt() == 0)
                return;
            QTest::qWait(20);
        }
        QFAIL("the backend did not end");
    }

    // One operator action, run as every handler runs: failures end at the guard.
    bool acao(const std::function<void()>& work) { return guarded(work); }

private slots:
    void init()
    {
        errors.clear();
        technical.clear();
        handler.emplace(setErrorHandler, [this](std::exception_ptr e) {
            QString state;
            try {
                std::rethrow_exception(e);
            } catch (const DatabaseError& d) {
                state = d.sqlState();
            } catch (...) {
            }
            technical << exceptionText(e);
            errors << TF_Erro::translatedText(exceptionText(e), state);
        });
        t.emplace(LibraryOptions{.handOver = false});
    }
    void cleanup()
    {
        t.reset();
        handler.reset();
    }

    void lostSessionComesBackAsHandedOver()
    {
        QSqlDatabase host = sessaoDoHost("host");
        syncWithHost(host);
        const QStringList antes = zeran::test::sessionSetupAnswers(database());
        QCOMPARE(antes, QStringList({"zeran_user", "1", "SQL, DMY", "C"}));
        derrubar(host);

        // The action in flight fails with one clear message, in our words.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("statement failed"));
        QVERIFY(!acao([] { Query(database(), "select 1").scalar(); }));
        QCOMPARE(errors, QStringList{TF_Erro::textoConexaoPerdida()});
        QVERIFY2(technical.first().contains("terminating connection"), qPrintable(technical[0]));

        // The next one finds the session back, as the host had set it up.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("re-establishing"));
        QVERIFY(acao([&] { QCOMPARE(zeran::test::sessionSetupAnswers(database()), antes); }));
        QCOMPARE(errors.size(), 1);
        // The host's own handle is the same session: it works again too.
        QCOMPARE(Query(host, "select 2").scalar().toInt(), 2);
    }

    void transactionOfTheLostSessionIsNeverReportedDone()
    {
        QSqlDatabase host = sessaoDoHost("host");
        syncWithHost(host);
        Query::execDirect(t->db(), "create table zeran.tx_teste (n int)");
        Query::execDirect(t->db(), "grant all on zeran.tx_teste to zeran_user");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("re-establishing"));
        QVERIFY(!acao([&] {
            const QSqlDatabase db = database();
            Transaction tr(db);
            Query(db, "insert into zeran.tx_teste values (1)").exec();
            derrubar(db);
            // Had the session been re-established under the open transaction, its commit would
            // find no transaction and only warn: it must refuse instead.
            reconnectSession(db);
            tr.commit();
        }));
        QCOMPARE(errors, QStringList{TF_Erro::textoConexaoPerdida()});
        QCOMPARE(Query(t->db(), "select count(*) from zeran.tx_teste").scalar().toInt(), 0);
    }

    void noSwapUnderAnOpenTransaction()
    {
        QSqlDatabase host = sessaoDoHost("host");
        syncWithHost(host);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("statement failed"));
        QVERIFY(!acao([&] {
            Transaction tr(database());
            derrubar(host);
            QVERIFY_THROWS_EXCEPTION(DatabaseError, Query(host, "select 1").exec());
            QVERIFY(connectionLost(host));
            database(); // a helper inside the action: the session stays as it is
            QVERIFY(connectionLost(host));
            tr.commit();
        }));
        QCOMPARE(errors, QStringList{TF_Erro::textoConexaoPerdida()});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("re-establishing"));
        QVERIFY(acao([] { QCOMPARE(Query(database(), "select 3").scalar().toInt(), 3); }));
    }

    void serverThatDoesNotAnswerCostsTheActionSeconds()
    {
        PgProxy proxy;
        QVERIFY(proxy.ok());
        QSqlDatabase host = QSqlDatabase::addDatabase("QPSQL", "via_proxy");
        host.setHostName("127.0.0.1");
        host.setPort(proxy.port());
        host.setDatabaseName(t->database().name());
        host.setUserName(qEnvironmentVariable("PGUSER"));
        QVERIFY2(host.open(), qPrintable(host.lastError().text()));
        syncWithHost(host);
        derrubar(host);
        proxy.stopAnswering();

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("statement failed"));
        QVERIFY(!acao([] { Query(database(), "select 1").scalar(); }));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("re-establishing"));
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!acao([] { Query(database(), "select 1").scalar(); }));
        const qint64 elapsed = clock.elapsed();
        QVERIFY2(elapsed >= 4500 && elapsed < 8000, qPrintable(QString::number(elapsed)));
        QCOMPARE(errors,
                 QStringList({TF_Erro::textoConexaoPerdida(), TF_Erro::textoConexaoPerdida()}));
        QVERIFY2(technical.last().contains("timeout"), qPrintable(technical.last()));
        host = QSqlDatabase();
        releaseLibrary();
        QSqlDatabase::removeDatabase("via_proxy");
    }

    void failedStatementsLeaveNoPreparedStatementsBehind()
    {
        syncWithHost(t->db());
        const QSqlDatabase db = database();
        const auto preparados = [&] {
            return Query(db, "select count(*) from pg_prepared_statements").scalar().toInt();
        };
        const int antes = preparados();
        QTest::failOnWarning(QRegularExpression("Unable to free statement"));
        for (int i = 0; i < 100; ++i) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("statement failed"));
            try {
                Transaction tr(db);
                Query(db, "select 1 / (:n - :n)").bind("n", i).exec();
            } catch (const DatabaseError&) {
            }
        }
        // The same inside a caller's transaction, where only a savepoint is rolled back.
        {
            Transaction outer(db);
            for (int i = 0; i < 100; ++i) {
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression("statement failed"));
                tolerateDatabaseError(db, [&] { Query(db, "select 1 / 0").exec(); });
            }
            outer.commit();
        }
        QCOMPARE(preparados(), antes);
        QCOMPARE(deferredStatementCount(db), 0);
    }

    // A statement kept for reuse lives in one server session: the one that follows never runs
    // it (the server would not know it), and the library leaves none behind on the host's.
    void reusedStatementsDieWithTheirSession()
    {
        QSqlDatabase host = sessaoDoHost("host");
        syncWithHost(host);
        const auto preparados = [&] {
            QSqlQuery q(host);
            return q.exec("select count(*) from pg_prepared_statements") && q.next()
                       ? q.value(0).toInt()
                       : -1;
        };
        const QString sql = "select :n::int + 1";
        const auto somar = [&](int n) {
            return Query(database(), sql, Query::Reused).bind("n", n).scalar().toInt();
        };
        QCOMPARE(somar(1), 2);
        QCOMPARE(reusedStatementCount(host), 1);

        derrubar(host);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("statement failed"));
        QVERIFY(!acao([] { Query(database(), "select 1").scalar(); }));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("re-establishing"));
        QVERIFY(acao([&] {
            database(); // the session comes back, as the host had set it up
            const int prepares = statementClock().prepares;
            QCOMPARE(somar(41), 42);
            QCOMPARE(statementClock().prepares - prepares, 1);
            QCOMPARE(somar(2), 3);
            QCOMPARE(statementClock().prepares - prepares, 1);
        }));
        QCOMPARE(errors.size(), 1);
        QCOMPARE(preparados(), 1);

        // The same when the loss shows inside an action's transaction and the session is
        // re-established under it: the kept statement is not run there either.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("re-establishing"));
        QVERIFY(acao([&] {
            const QSqlDatabase db = database();
            Transaction tr(db);
            derrubar(db);
            reconnectSession(db);
            QCOMPARE(reusedStatementCount(db), 0);
            QCOMPARE(somar(9), 10);
        }));
        QCOMPARE(errors.size(), 1);

        // Released with the library: the host's session goes on without them.
        QVERIFY(preparados() > 0);
        releaseLibrary();
        QCOMPARE(reusedStatementCount(host), 0);
        QCOMPARE(preparados(), 0);
    }
};

ZERAN_TEST_MAIN(TestSessionRecovery)
#include "tst_sessionrecovery.moc"
