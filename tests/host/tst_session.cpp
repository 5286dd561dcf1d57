/*
 * Tests the library's session layer, starting with how syncWithHost turns rows handed over in
 * zeran.zeran_session into the data module's parameter list and active language. It also covers
 * the lookup helpers that run on that session, station naming, the server clock check and the
 * plugin's exported entry points. TestSession builds a fresh LibraryFixture before each test with
 * its hand-over turned off, so each test writes the rows it needs and calls syncWithHost itself.
 * database() throws Error until syncWithHost has run, and again after releaseLibrary.
 */
#include "host/core/errors.h"
#include "host/core/paths.h"
#include "host/core/sqlquery.h"
#include "host/entry/zeran_producao.h"
#include "host/session/datamodule.h"
#include "host/session/dbhelpers.h"
#include "host/session/library.h"
#include "tests/support/testsupport.h"

#include <QFile>
#include <QLabel>
#include <QLibrary>
#include <QScopeGuard>
#include <QTemporaryDir>

using namespace zeran;
using zeran::test::LibraryFixture;
using zeran::test::LibraryOptions;
using zeran::test::ScriptedPrompter;

namespace {

// Inserts each (name, n_value, c_value) tuple as a row of the hand-over table, through the query
// layer.
void handOver(const QSqlDatabase& db, const QList<std::tuple<QString, int, QString>>& rows)
{
    for (const auto& [name, n, value] : rows)
        Query(db, "insert into zeran.zeran_session (name, n_value, c_value) values (:n, :o, :v)")
            .bind("n", name)
            .bind("o", n)
            .bind("v", value)
            .exec();
}

// Counts the hand-over rows still present, showing what syncWithHost consumed.
int handOverRows(const QSqlDatabase& db)
{
    return Query(db, "select count(*) from zeran.zeran_session").scalar().toInt();
}

// A label whose text follows the application language. On each LanguageChange event it reloads its
// translation, so the tests can watch the active language switch.
class TranslatedLabel : public QLabel
{
public:
    TranslatedLabel() { retranslate(); }

protected:
    void changeEvent(QEvent* e) override
    {
        if (e->type() == QEvent::LanguageChange)
            retranslate();
        QLabel::changeEvent(e);
    }

private:
    void retranslate() { setText(QCoreApplication::translate("zeran", "Erro desconhecido")); }
};

} // namespace

class TestSession : public QObject
{
    Q_OBJECT

    // The tests hand the session over themselves: what DBSync does is under test here.
    std::optional<LibraryFixture> t;
    ScriptedPrompter& prompts() { return t->prompts(); }

private slots:
    // Each test gets a new fixture with handOver off, and cleanup destroys it before the next test
    // starts.
    void init() { t.emplace(LibraryOptions{.handOver = false}); }
    void cleanup() { t.reset(); }

    void handOverBecomesTheParameterList()
    {
        // Rows named with the *BDE* marker become parameters, with the marker stripped at either
        // end. OUTRO has no marker and must stay in the table.
        handOver(t->db(), {{"*BDE*DEFAULT COMPANY", 2, "12"},
                           {"*BDE*LANGUAGE", 1, "3"},
                           {"*BDE*X*BDE*", 3, "v"},
                           {"OUTRO", 4, "fica"}});
        TranslatedLabel window;
        window.show();
        syncWithHost(t->db());
        QVERIFY(DataModule_Library);
        // The list comes out ordered by n_value (LANGUAGE 1, DEFAULT COMPANY 2, X 3), and param
        // looks names up ignoring case.
        QCOMPARE(DataModule_Library->params(),
                 QStringList({"LANGUAGE=3", "DEFAULT COMPANY=12", "X=v"}));
        QCOMPARE(DataModule_Library->param("default company"), QStringLiteral("12"));
        QCOMPARE(DataModule_Library->activeLanguage(), 3);
        // LANGUAGE=3 switches the translation, so the label's Portuguese text turns English. QTRY
        // waits for the LanguageChange event to be delivered.
        QTRY_COMPARE(window.text(), QStringLiteral("Unknown error"));
        QCOMPARE(handOverRows(t->db()), 1); // only the row without the marker is left

        // A second DBSync without a new hand-over: empty list, Portuguese.
        syncWithHost(t->db());
        QVERIFY(DataModule_Library->params().isEmpty());
        // With no LANGUAGE parameter the language falls back to 1, and the label goes back to its
        // Portuguese text.
        QCOMPARE(DataModule_Library->activeLanguage(), 1);
        QTRY_COMPARE(window.text(), QStringLiteral("Erro desconhecido"));
    }

    void dataBaseNameIgnoresCase()
    {
        QVERIFY_THROWS_EXCEPTION(Error, database()); // before DBSync
        syncWithHost(t->db());
        // The connection name data_base is matched ignoring case, and any other name throws.
        QCOMPARE(database("data_base").connectionName(), t->db().connectionName());
        QCOMPARE(database("DATA_BASE").connectionName(), t->db().connectionName());
        QVERIFY_THROWS_EXCEPTION(Error, database("outro"));
        // releaseLibrary clears DataModule_Library, after which database() throws again.
        releaseLibrary();
        QVERIFY(!DataModule_Library);
        QVERIFY_THROWS_EXCEPTION(Error, database());
    }

    void sessionHelpers()
    {
        syncWithHost(t->db());
        // The database user is the PGUSER login, upper-cased.
        QCOMPARE(UsuarioBanco(), QString(qEnvironmentVariable("PGUSER").toUpper()));
        // The server time must be within a minute of the local clock.
        QVERIFY(qAbs(DataHoraServidor().secsTo(QDateTime::currentDateTime())) < 60);
        DataModule_Library->SetEmpresa(77);
        QCOMPARE(EmpresaAtual().toInt(), 77);
        Query(t->db(), "insert into zeran_fis.empresa (codigo_empresa, razao_social) "
                       "values (77, 'Frigorífico Teste')")
            .exec();
        // NomeEmpresa returns the company name upper-cased, accented letter included.
        QCOMPARE(NomeEmpresa(77), QStringLiteral("FRIGORÍFICO TESTE"));
        QVERIFY(LogotipoEmpresa().isNull()); // no logo stored: none, no message
    }

    void ownConnectionTakesRoleFormatsAndCompany()
    {
        // The case where the library opens a session itself: the role by membership, no
        // password; the user stays the login; the company comes from the parameter list.
        QSqlDatabase own = t->database().openSession("own", "operador");
        QVERIFY(own.isOpen());
        TDataModule_Library dm;
        dm.setParams({"DEFAULT COMPANY=12"});
        // Database1AfterConnect sets up the opened session. The role becomes zeran_user,
        // zeran.usuario() reports the login upper-cased, and the company is read from DEFAULT
        // COMPANY.
        dm.Database1AfterConnect(own);
        QCOMPARE(Query(own, "select current_user::text").scalar().toString(),
                 QStringLiteral("zeran_user"));
        QCOMPARE(Query(own, "select zeran.usuario()").scalar().toString(),
                 QStringLiteral("OPERADOR"));
        QCOMPARE(Query(own, "select pkg_zeran.get_empresa()").scalar().toInt(), 12);
        dm.setParams({"DEFAULT COMPANY=abc"}); // not a number: company 1
        dm.Database1AfterConnect(own);
        // Calling it again on the same connection replaces the company instead of keeping 12.
        QCOMPARE(Query(own, "select pkg_zeran.get_empresa()").scalar().toInt(), 1);
    }

    void nomeEmpresaOfNoCompanyAsksNothing()
    {
        // No DBSync: any query would throw.
        QCOMPARE(NomeEmpresa(0), QStringLiteral("<Todas>"));
        // Any code of zero or below means all companies and is answered without a query.
        QCOMPARE(NomeEmpresa(-5), QStringLiteral("<Todas>"));
    }

    void lerConfiguracao()
    {
        syncWithHost(t->db());
        Query::execDirect(t->db(), "delete from zeran.config_zeran");
        // With the table empty there is no row, so both a plain column and an nvl expression give
        // NULL.
        QVERIFY(LerConfiguracao("utiliza_rendimento").isNull());
        QVERIFY(LerConfiguracao("nvl(utiliza_rendimento,0)").isNull()); // no row at all
        Query::execDirect(t->db(), "insert into zeran.config_zeran (utiliza_rendimento, "
                                   "versao_controle_estoque) values (null, 2)");
        // nvl(column, 0) is accepted in any case and spacing and supplies 0 for the null column.
        // Column names also match ignoring case.
        QCOMPARE(LerConfiguracao("NVL(utiliza_rendimento, 0)").toInt(), 0);
        QVERIFY(LerConfiguracao("utiliza_rendimento").isNull());
        QCOMPARE(LerConfiguracao("VERSAO_CONTROLE_ESTOQUE").toInt(), 2);
        // Each of these is refused with Error instead of being run: an unknown column, a second
        // statement, a subquery inside nvl and a trailing comment.
        for (const char* bad : {"no_such_column", "1; delete from zeran.config_zeran",
                                "nvl(utiliza_rendimento, (select 1))", "utiliza_rendimento--"})
            QVERIFY_THROWS_EXCEPTION(Error, LerConfiguracao(bad));
    }

    void buscaValor()
    {
        syncWithHost(t->db());
        Query::execDirect(t->db(), "insert into zeran_fis.empresa (codigo_empresa, razao_social, "
                                   "sif) values (501, 'Alfa', '10'), (502, 'Beta', '20')");
        // Table and column names are accepted in any case, and a key with no row gives NULL.
        QCOMPARE(BuscaValor("ZERAN_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", 501).toString(),
                 QStringLiteral("Alfa"));
        QVERIFY(BuscaValor("zeran_fis.empresa", "razao_social", "codigo_empresa", 999).isNull());
        // An extra condition with its own named parameters narrows the match. Key 502 with sif 20
        // is Beta, and with sif 10 there is no match.
        QCOMPARE(BuscaValor("zeran_fis.empresa", "razao_social", "codigo_empresa", 502,
                            "sif = :sif", {{"sif", "20"}})
                     .toString(),
                 QStringLiteral("Beta"));
        QVERIFY(BuscaValor("zeran_fis.empresa", "razao_social", "codigo_empresa", 502, "sif = :sif",
                           {{"sif", "10"}})
                    .isNull());
        // A list of tables in place of the table name, or an expression in place of the column
        // name, is refused.
        QVERIFY_THROWS_EXCEPTION(Error, BuscaValor("zeran_fis.empresa e, pg_authid", "razao_social",
                                                   "codigo_empresa", 1));
        QVERIFY_THROWS_EXCEPTION(
            Error,
            BuscaValor("zeran_fis.empresa", "razao_social || rolpassword", "codigo_empresa", 1));
    }

    void proximaSequencia()
    {
        syncWithHost(t->db());
        Query::execDirect(t->db(), "create sequence zeran.seq_teste start 41");
        // The sequence name is trimmed and matched ignoring case. The first value of a sequence
        // started at 41 is 41.
        QCOMPARE(ProximaSequencia(" ZERAN.SEQ_TESTE "), 41.0);
        // The failed statement is logged by the query layer, and ProximaSequencia then raises its
        // own message in place of the server's error.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("statement failed"));
        try {
            ProximaSequencia("zeran.nao_existe");
            QFAIL("no error");
        } catch (const Error& e) {
            QCOMPARE(e.message(), QStringLiteral("Sequence zeran.nao_existe não existe!"));
        }
    }

    void clausulaIn()
    {
        syncWithHost(t->db());
        // Key 33 is cleared first so that earlier rows cannot change the counts.
        LimpaClausulaIN(33);
        InsereClausulaIN(33, 7);
        InsereClausulaIN(33, qlonglong(9000000000LL)); // ids arrive as 64-bit integers
        // Each value goes to the column of its type: numbers to numero, a date to data and text to
        // caracter.
        InsereClausulaIN(33, 2.5);
        InsereClausulaIN(33, QDate(2026, 12, 15));
        InsereClausulaIN(33, QStringLiteral("ABC"));
        // NULL, booleans and byte arrays fit no column and are refused.
        for (const QVariant& bad : {QVariant(), QVariant(true), QVariant(QByteArray("x"))})
            QVERIFY_THROWS_EXCEPTION(Error, InsereClausulaIN(33, bad));
        Query q(t->db(), "select numero, data::date, caracter from zeran.clausula_in "
                         "where chave = 33 order by numero nulls last, caracter");
        q.exec();
        QStringList rows;
        // Each row is formatted numero|date|caracter, with an empty field wherever the value is
        // NULL.
        while (q.next())
            rows << QStringLiteral("%1|%2|%3")
                        .arg(q.value(0).isNull() ? "" : q.value(0).toString(),
                             q.value(1).toDate().toString(Qt::ISODate), q.value(2).toString());
        // The numbers sort first in ascending order (2.5, 7, 9000000000). The date row and the
        // text row follow, each with numero NULL.
        QCOMPARE(rows.size(), 5);
        QCOMPARE(rows[0].section('|', 0, 0).toDouble(), 2.5);
        QCOMPARE(rows[1].section('|', 0, 0).toDouble(), 7.0);
        QCOMPARE(rows[2].section('|', 0, 0).toDouble(), 9000000000.0);
        QVERIFY(rows.contains("||ABC"));
        QVERIFY(rows.contains("|2026-12-15|"));
        LimpaClausulaIN(33);
        // The whole table must be empty afterwards, so no other key may hold rows here.
        QCOMPARE(Query(t->db(), "select count(*) from zeran.clausula_in").scalar().toInt(), 0);
    }

    void textHelpers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("result");
        QTest::newRow("marker") << "a/* ClausulaIN */b"
                                << "/* ClausulaIN */"
                                << "x"
                                << "axb";
        // An empty search string leaves the text unchanged.
        QTest::newRow("empty search") << "abc"
                                      << ""
                                      << "x"
                                      << "abc";
        // The replacement text is not scanned again, so replacing each a with aa gives four
        // letters and does not loop.
        QTest::newRow("replacement holds the search") << "aa"
                                                      << "a"
                                                      << "aa"
                                                      << "aaaa";
        // Matches are taken left to right without overlap, so the first aa becomes b and the last
        // a stays.
        QTest::newRow("non-overlapping") << "aaa"
                                         << "aa"
                                         << "b"
                                         << "ba";
    }
    void textHelpers()
    {
        QFETCH(QString, text);
        QFETCH(QString, search);
        QFETCH(QString, replacement);
        QFETCH(QString, result);
        QCOMPARE(SubstituiTexto(text, search, replacement), result);
    }

    void administratorsStationNameWins_data()
    {
        QTest::addColumn<QString>("administrador");
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("nome");
        QTest::newRow("both: the administrator's") << "balanca02"
                                                   << "ESTACAO01"
                                                   << "BALANCA02";
        QTest::newRow("only the user's") << ""
                                         << "estacao01"
                                         << "ESTACAO01";
        QTest::newRow("only the administrator's") << "balanca02"
                                                  << ""
                                                  << "BALANCA02";
        QTest::newRow("neither: the host's name") << ""
                                                  << ""
                                                  << "";
    }
    void administratorsStationNameWins()
    {
        QFETCH(QString, administrador);
        QFETCH(QString, usuario);
        QFETCH(QString, nome);
        QTemporaryDir dir;
        // Points the administrator's station file into the temporary directory for this test.
        const zeran::test::ScopedSeam<QString> admin(setArquivoEstacaoAdministrador,
                                                     dir.filePath("estacao"));
        const auto write = [](const QString& path, const QString& text) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(text.toUtf8() + "\n");
        };
        // Only non-empty names are written, so each row tests one combination of files being
        // present.
        if (!administrador.isEmpty())
            write(dir.filePath("estacao"), administrador);
        if (!usuario.isEmpty())
            write(configFile("estacao"), usuario);
        // Removes the user's station file whatever the outcome, so it cannot carry over into later
        // tests.
        const auto removeUser = qScopeGuard([] { QFile::remove(configFile("estacao")); });
        // With neither file present, the name must equal what nomeEstacaoDe derives from the host
        // name alone.
        QCOMPARE(NomeEstacao(),
                 nome.isEmpty() ? nomeEstacaoDe("", QSysInfo::machineHostName()) : nome);
    }

    void hexAndStationName()
    {
        // Pairs of hex digits are bytes, read as UTF-16 little-endian units, so 41 00 is A. In
        // 4100420 the incomplete last unit is dropped.
        QCOMPARE(HexParaTexto("41004200"), QStringLiteral("AB"));
        QCOMPARE(HexParaTexto("4100420"), QStringLiteral("A")); // odd byte dropped
        QCOMPARE(HexParaTexto("e900"), QStringLiteral("é"));
        // nomeEstacaoDe trims and upper-cases the configured name. With no configured name it uses
        // the host name cut at its first dot. A configured name holding a character such as ? is
        // replaced by the host name.
        QCOMPARE(nomeEstacaoDe("", "balanca-03.plant.local"), QStringLiteral("BALANCA-03"));
        QCOMPARE(nomeEstacaoDe("  desossa02 ", "host"), QStringLiteral("DESOSSA02"));
        QCOMPARE(nomeEstacaoDe("a?b", "host"), QStringLiteral("HOST"));
        QString sql = "select 1\nwhere /* ClausulaIN */\nand /* ClausulaIN */";
        // SubstituiTextoSQL replaces every occurrence, in place.
        SubstituiTextoSQL(sql, "/* ClausulaIN */", "x in (1)");
        QCOMPARE(sql, QStringLiteral("select 1\nwhere x in (1)\nand x in (1)"));
    }

    void clockCheck_data()
    {
        QTest::addColumn<qint64>("offsetSecs");
        QTest::addColumn<bool>("opens");
        QTest::newRow("same") << qint64(0) << true;
        // Offsets of up to three hours either way are accepted, inclusive, and one second more is
        // refused.
        QTest::newRow("exactly 3 h ahead") << qint64(3 * 3600) << true;
        QTest::newRow("exactly 3 h behind") << qint64(-3 * 3600) << true;
        QTest::newRow("3 h 1 s ahead") << qint64(3 * 3600 + 1) << false;
        QTest::newRow("3 h 1 s behind") << qint64(-3 * 3600 - 1) << false;
    }
    void clockCheck()
    {
        QFETCH(qint64, offsetSecs);
        QFETCH(bool, opens);
        const QDateTime local(QDate(2026, 12, 15), QTime(12, 0));
        QCOMPARE(serverClockAcceptable(local.addSecs(offsetSecs), local), opens);
    }

    void clockWarningAgainstTheRealServer()
    {
        syncWithHost(t->db());
        // A one-hour difference passes without a prompt. Four hours raises the scripted warning
        // and returns false.
        QVERIFY(checkServerClock(QDateTime::currentDateTime().addSecs(3600)));
        prompts().answer("Data/hora do servidor é muito diferente do computador local.",
                         QMessageBox::Ok);
        QVERIFY(!checkServerClock(QDateTime::currentDateTime().addSecs(4 * 3600)));
        QCOMPARE(prompts().seen().first().kind, PromptKind::Warning);
    }

    void pluginEntryPoints()
    {
        QLibrary plugin(ZERAN_PLUGIN_PATH);
        QVERIFY2(plugin.load(), qPrintable(plugin.errorString()));
        // The entry points are looked up by their plain, unmangled exported names.
        auto dbSync = reinterpret_cast<DBSyncFn>(plugin.resolve("DBSync"));
        auto libExit = reinterpret_cast<LibExitFn>(plugin.resolve("LibExit"));
        QVERIFY(dbSync && libExit && plugin.resolve("Ex_F_PesagemDesossa"));
        // The C++ symbol of syncWithHost must not be exported from the plugin.
        QVERIFY(!plugin.resolve("_ZN5zeran12syncWithHostERK12QSqlDatabase")); // hidden
        handOver(t->db(), {{"*BDE*LANGUAGE", 1, "2"}});
        QSqlDatabase host = t->db();
        // DBSync receives the host connection through a pointer, and the other two arguments are
        // passed as null here.
        dbSync(nullptr, &host, nullptr);
        dbSync(nullptr, &host, nullptr); // twice: the second finds nothing to consume
        QCOMPARE(handOverRows(t->db()), 0);
        // A list opened without waiting is destroyed by LibExit: after the unload nothing of
        // the library may be left to receive events.
        auto exF = reinterpret_cast<ExFPesagemDesossaFn>(plugin.resolve("Ex_F_PesagemDesossa"));
        // The list itself, shown: other windows of the library (its dialogs) exist already.
        const auto listaAberta = [] {
            const QWidgetList windows = QApplication::topLevelWidgets();
            return std::any_of(windows.begin(), windows.end(), [](const QWidget* w) {
                return w->objectName() == "F_PesagemDesossa" && w->isVisible();
            });
        };
        QVERIFY(!listaAberta());
        // Opens the list without waiting, and QTRY_VERIFY then waits until its window is shown.
        exF(nullptr, 0);
        QTRY_VERIFY(listaAberta());
        // LibExit runs before the unload so the library's windows are destroyed while its code is
        // still loaded.
        libExit();
        plugin.unload();
        // No top-level widget may still carry the list's object name.
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY2(w->objectName() != "F_PesagemDesossa", "a list outlived LibExit");
        // Lets queued events be processed after the unload.
        QTest::qWait(50);
    }
};

ZERAN_TEST_MAIN(TestSession)
#include "tst_session.moc"
