// The production entry list's rules without its window: the search's parameters, the production
// place look-ups, the manual closing and the deactivation of an industrialised order.

#include "host/core/errors.h"
#include "host/core/sqlquery.h"
#include "host/core/transaction.h"
#include "host/session/datamodule.h"
#include "production/ordens.h"
#include "tests/support/testsupport.h"

#include <QSqlField>

using namespace zeran;
using zeran::test::LibraryFixture;
using zeran::test::LibraryOptions;

namespace {

// registro builds a QSqlRecord from name and value pairs in the order given. Each field is typed
// by its value's meta type and holds that value. This lets filtroOrdens be fed a line, parameters
// and a process without running a query.
QSqlRecord registro(std::initializer_list<std::pair<const char*, QVariant>> fields)
{
    QSqlRecord r;
    for (const auto& [name, value] : fields) {
        QSqlField f(QString::fromLatin1(name), value.metaType());
        f.setValue(value);
        r.append(f);
    }
    return r;
}

} // namespace

class TestOrdens : public QObject
{
    Q_OBJECT

    std::optional<LibraryFixture> t;

    // Counts every row of the closing log through the fixture's own connection. Tests use it to
    // show that a refused or vanished closing wrote nothing.
    int logs()
    {
        return Query(t->db(), "select count(*) from zeran_pec.pesagem_desossa_log")
            .scalar()
            .toInt();
    }
    // Reads one order's situation straight from the table. The closing tests use it to see what
    // the update left behind.
    QString situacao(int ordem)
    {
        Query q(t->db(),
                "select situacao from zeran_pcp.ordem_producao where id_ordem_producao = :id");
        q.bind("id", ordem);
        return q.scalar().toString();
    }

private slots:
    // Each test gets a fresh fixture logged in as "operador", and cleanup drops it, so each test
    // starts from the fixture's setup rather than from the last test's deletions or triggers.
    void init() { t.emplace(LibraryOptions{.login = "operador"}); }
    void cleanup() { t.reset(); }

    // Each row pairs the line's stage flag and process type with the process id and situation
    // filter expected back. The chosen process (7) is kept only when the line has stages, and only
    // an industrialised line ("I") filters by situation, with or without stages.
    void searchFollowsTheLine_data()
    {
        QTest::addColumn<int>("etapas");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<qlonglong>("processo");
        QTest::addColumn<bool>("filtraSituacao");
        QTest::newRow("deboning line: every process, no situation filter")
            << 0 << "D" << 0ll << false;
        QTest::newRow("line with stages: the chosen process") << 1 << "D" << 7ll << false;
        QTest::newRow("industrialised line with stages") << 1 << "I" << 7ll << true;
        QTest::newRow("industrialised line without stages") << 0 << "I" << 0ll << true;
    }
    void searchFollowsTheLine()
    {
        QFETCH(int, etapas);
        QFETCH(QString, tipo);
        QFETCH(qlonglong, processo);
        QFETCH(bool, filtraSituacao);
        const QSqlRecord linha = registro({{"id_linha_producao", 5ll},
                                           {"possui_etapas_producao", etapas},
                                           {"tipo_processo", tipo}});
        const QSqlRecord parametros = registro({{"controla_producao_terminal", 1}});
        // A mixed set of boxes, so a filter that keeps it can be told apart from a
        // default-constructed SituacoesFiltro.
        const SituacoesFiltro situacoes{true, false, true};
        const FiltroOrdens f = filtroOrdens(linha, QDate(2026, 3, 4), 2, "ESTACAO01", parametros,
                                            registro({{"id_processo", 7ll}}), situacoes);
        QCOMPARE(f.idLinha, 5);
        QCOMPARE(f.data, QDate(2026, 3, 4));
        QCOMPARE(f.localProducao, 2);
        QCOMPARE(f.terminal, QStringLiteral("ESTACAO01"));
        QCOMPARE(f.controlaProducaoTerminal, 1);
        QCOMPARE(f.idProcesso, processo);
        QCOMPARE(f.filtraSituacao, filtraSituacao);
        // Boxes that the line does not show never narrow the search.
        QVERIFY(f.situacoes == (filtraSituacao ? situacoes : SituacoesFiltro{}));
    }

    void uncheckedSituationsMatchNothing()
    {
        FiltroOrdens f;
        f.idLinha = 2;
        f.data = QDate::currentDate();
        f.filtraSituacao = true;
        f.situacoes = {false, false, false};
        QCOMPARE(pesquisarOrdens(database(), f).size(), 0);
        f.situacoes = {true, true, true};
        QCOMPARE(pesquisarOrdens(database(), f).size(), 2);
        f.filtraSituacao = false;
        f.situacoes = {false, false, false};
        QCOMPARE(pesquisarOrdens(database(), f).size(), 2);
    }

    void productionPlaceRules_data()
    {
        // porLocal is the value written to producao_por_local, with -1 standing for SQL null.
        // comLocal says whether the operator keeps a row in local_producao_usuario.
        QTest::addColumn<int>("porLocal");
        QTest::addColumn<bool>("comLocal");
        QTest::addColumn<bool>("usa");
        QTest::addColumn<int>("local");
        // The place lookup answers the user's place 1 whether or not production is per place. It
        // answers -1 only when the operator has no place row.
        QTest::newRow("per place, the user's place") << 1 << true << true << 1;
        QTest::newRow("per place, no place for the user") << 1 << false << true << -1;
        QTest::newRow("not per place") << 0 << true << false << 1;
        QTest::newRow("flag unset counts as not per place") << -1 << true << false << 1;
    }
    void productionPlaceRules()
    {
        QFETCH(int, porLocal);
        QFETCH(bool, comLocal);
        QFETCH(bool, usa);
        QFETCH(int, local);
        Query q(t->db(), "update zeran_pcp.parametros set producao_por_local = :v");
        // A null QVariant binds SQL null, which is the "flag unset" row.
        q.bind("v", porLocal < 0 ? QVariant() : QVariant(porLocal)).exec();
        // Only the operator's row is removed. The user name is stored in upper case.
        if (!comLocal)
            Query::execDirect(t->db(), "delete from zeran_pcp.local_producao_usuario "
                                       "where usuario = 'OPERADOR'");
        QCOMPARE(UsaProducaoPorLocal(database(), 1), usa);
        QCOMPARE(LocalProducaoUsuario(database(), 1), local);
    }

    void placeLookupsSwallowTheirErrorsInsideATransaction()
    {
        // A company that is not a number fails the statement; the caller's transaction lives on.
        Transaction tr(database());
        QCOMPARE(UsaProducaoPorLocal(database(), "não é número"), false);
        QCOMPARE(LocalProducaoUsuario(database(), "não é número"), -1);
        QCOMPARE(Query(database(), "select 1").scalar().toInt(), 1);
    }

    void manualClosingClosesOnce()
    {
        // The first closing moves order 1 from N to "A" and reports Encerrada. The second reports
        // JaEncerrada and adds no row. So exactly one log row is expected: weighing id 0, the
        // session user in upper case, the text as given and a release of 0.
        QCOMPARE(encerrarOrdemManual(database(), 1, "ENCERRAMENTO MANUAL - SITUACAO ANTERIOR: N "),
                 Encerramento::Encerrada);
        QCOMPARE(situacao(1), QStringLiteral("A"));
        QCOMPARE(encerrarOrdemManual(database(), 1, "de novo"), Encerramento::JaEncerrada);
        Query q(t->db(), "select id_pesagem_desossa, username, descricao, liberacao "
                         "from zeran_pec.pesagem_desossa_log where id_ordem_producao = 1");
        q.exec();
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 0);
        QCOMPARE(q.value(1).toString(), QStringLiteral("OPERADOR"));
        QCOMPARE(q.value(2).toString(),
                 QStringLiteral("ENCERRAMENTO MANUAL - SITUACAO ANTERIOR: N "));
        QCOMPARE(q.value(3).toInt(), 0);
        QVERIFY(!q.next());
    }

    void manualClosingOfAVanishedOrderLogsNothing()
    {
        // With the row gone, the closing finds nothing to change. It reports JaEncerrada, the same
        // as for an order already closed, and logs nothing.
        Query::execDirect(t->db(), "delete from zeran_pcp.ordem_producao "
                                   "where id_ordem_producao = 3");
        QCOMPARE(encerrarOrdemManual(database(), 3, "x"), Encerramento::JaEncerrada);
        QCOMPARE(logs(), 0);
    }

    void manualClosingIsAllOrNothing()
    {
        // A before-update trigger that raises makes the situation update fail. encerrarOrdemManual
        // then throws DatabaseError after its expected warning, and neither a log row nor the new
        // situation is left, so the update and the log write stand or fall together.
        Query::execDirect(t->db(),
                          "create function zeran_pcp.recusa() returns trigger language plpgsql "
                          "as $$ begin raise exception 'recusado'; end $$");
        Query::execDirect(t->db(),
                          "create trigger recusa before update on zeran_pcp.ordem_producao "
                          "for each row execute function zeran_pcp.recusa()");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("statement failed"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, encerrarOrdemManual(database(), 1, "x"));
        QCOMPARE(logs(), 0);
        QCOMPARE(situacao(1), QStringLiteral("N"));
    }

    void deactivationChangesTheRecheckedSituation()
    {
        // Order 3 is started and reads "Iniciada" before its production entry is deactivated.
        QCOMPARE(VerificaSituacaoOP(database(), 3), QStringLiteral("Iniciada"));
        DesativaEntradaProducao(database(), 3);
        // Started but no longer active: the list's rule calls it programmed again.
        QCOMPARE(VerificaSituacaoOP(database(), 3), QStringLiteral("Programada"));
        // Order 2 is read after the same deactivation and reads "Programada".
        QCOMPARE(VerificaSituacaoOP(database(), 2), QStringLiteral("Programada"));
    }
};

ZERAN_TEST_MAIN(TestOrdens)
#include "tst_ordens.moc"
