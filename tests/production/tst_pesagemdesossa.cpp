/*
 * Drives the deboning weighing list window, TF_PesagemDesossa, against a test database the way a
 * user would: picking a line in the combo, picking an order in the grid and clicking buttons.
 * Dialogs are answered by the fixture's scripted prompter, and each answer is queued before the
 * click that raises its dialog. Results are read back from the window's model and widgets, and
 * straight from the tables through the fixture's own connection. Later groups check the station
 * context a window hands on (ContextoEstacao) against one rebuilt from the database, and how the
 * window recovers after the server ends the session's backend.
 */
#include "host/core/errors.h"
#include "host/core/guard.h"
#include "host/core/sqlquery.h"
#include "host/session/datamodule.h"
#include "host/session/library.h"
#include "host/ui/erro.h"
#include "production/contextoestacao.h"
#include "production/ordensmodel.h"
#include "production/pesagemdesossa.h"
#include "tests/support/testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QToolButton>
#include <QTreeView>

using namespace zeran;
using zeran::test::LibraryFixture;
using zeran::test::LibraryOptions;
using zeran::test::ScriptedPrompter;

namespace {

// Walks the model two levels deep, each top row and then its children, and lists product codes in
// display order with duplicates kept. Indexes for which registro gives no record add nothing, so
// flat and grouped lists are compared the same way.
QStringList produtos(TF_PesagemDesossa& w)
{
    QStringList out;
    OrdensModel* m = w.Q_PesagemDesossa;
    auto add = [&](const QModelIndex& idx) {
        if (const QSqlRecord* r = m->registro(idx))
            out << r->value("codigo_produto").toString();
    };
    for (int i = 0; i < m->rowCount(); ++i) {
        const QModelIndex top = m->index(i, 0);
        add(top);
        for (int j = 0; j < m->rowCount(top); ++j)
            add(m->index(j, 0, top));
    }
    return out;
}

// Setting the combo's index alone does not search; contextDateIsTheSearchedOne relies on that.
// Calling the close-up handler is what makes the list follow the new line.
void selecionarLinha(TF_PesagemDesossa& w, int id)
{
    w.DBLookupComboBox2->setCurrentIndex(w.DBLookupComboBox2->findData(id));
    w.DBLookupComboBox2CloseUp();
}

// Looks through top rows first and then each row's children. It makes the first row carrying the
// order id the grid's current index, and fails the test when no row does.
void selecionarOrdem(TF_PesagemDesossa& w, qlonglong idOrdem)
{
    OrdensModel* m = w.Q_PesagemDesossa;
    for (int i = 0; i < m->rowCount(); ++i) {
        const QModelIndex top = m->index(i, 0);
        if (const QSqlRecord* r = m->registro(top);
            r && r->value("id_ordem_producao").toLongLong() == idOrdem) {
            w.cxGrid1DBBandedTableView1->setCurrentIndex(top);
            return;
        }
        for (int j = 0; j < m->rowCount(top); ++j) {
            const QModelIndex child = m->index(j, 0, top);
            if (m->registro(child)->value("id_ordem_producao").toLongLong() == idOrdem) {
                w.cxGrid1DBBandedTableView1->setCurrentIndex(child);
                return;
            }
        }
    }
    QFAIL("order not listed");
}

} // namespace

class TestPesagemDesossa : public QObject
{
    Q_OBJECT

    std::optional<LibraryFixture> t;
    // Answers queued here are used up in order as the window's dialogs open.
    ScriptedPrompter& prompts() { return t->prompts(); }

    // The supervisor releases through the real release login, typing the demo password.
    void liberar(std::source_location where = std::source_location::current())
    {
        // where is passed on so that a prompt that never comes is reported at the calling test's
        // line.
        zeran::test::answerReleaseLogin(prompts(), "supervisor", Qt::Key_Return, where);
    }

    std::unique_ptr<TF_PesagemDesossa> abrir()
    {
        // The window is shown so that widget visibility checks (isHidden) and screenshots reflect
        // a live window. The unique_ptr closes it when the test's scope ends.
        auto w = std::make_unique<TF_PesagemDesossa>();
        w->show();
        return w;
    }

private slots:
    // The station name ESTACAO01 is what the window reads as its terminal name and uses to look up
    // the scale parameters.
    void init() { t.emplace(LibraryOptions{.login = "operador", .station = "ESTACAO01"}); }
    void cleanup() { t.reset(); }

    void colours_data()
    {
        // Without the yield flag only the situation decides: "A" is grey, "P" is black and
        // anything else gets no colour. With it, "A" is still grey, and "P" then depends on the
        // table state: Programada is black, Iniciada is green and anything else gets no colour.
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<bool>("rendimento");
        QTest::addColumn<QString>("cor");
        QTest::newRow("closed is grey") << "A"
                                        << "Iniciada" << false << "#808080";
        QTest::newRow("pending is black") << "P"
                                          << "Iniciada" << false << "#000000";
        QTest::newRow("other unchanged") << "N"
                                         << "Iniciada" << false << "";
        QTest::newRow("yield: closed grey") << "A"
                                            << "Programada" << true << "#808080";
        QTest::newRow("yield: programmed black") << "P"
                                                 << "Programada" << true << "#000000";
        QTest::newRow("yield: started green") << "P"
                                              << "Iniciada" << true << "#008000";
        QTest::newRow("yield: other table state") << "P"
                                                  << "Finalizada" << true << "";
    }
    void colours()
    {
        QFETCH(QString, situacao);
        QFETCH(QString, tabela);
        QFETCH(bool, rendimento);
        QFETCH(QString, cor);
        const auto c = corTextoOrdem(situacao, tabela, rendimento);
        // corTextoOrdem returns an optional colour. No colour is compared as an empty string,
        // matching the rows' "".
        QCOMPARE(c ? c->name() : QString(), cor);
    }

    void listsTodaysOrdersOfTheDefaultLine()
    {
        auto w = abrir();
        QCOMPARE(w->linhaAtual().value("id_linha_producao").toInt(), 1);
        QCOMPARE(w->contexto().dataProducao(), QDate::currentDate());
        QCOMPARE(produtos(*w), QStringList({"1001", "3003", "3001", "3001", "3003"}));
        QVERIFY(w->btnIniciar->isEnabled());
        QVERIFY(!w->Q_PesagemDesossa->agrupado());
        QVERIFY(w->contexto().parametro_balanca);
        QCOMPARE(w->contexto().NomeTerminal, QStringLiteral("ESTACAO01"));
        QVERIFY(!w->cxGrid1DBBandedTableView1->isColumnHidden(colunaOrdem("placa")));
        QVERIFY(w->B_EncerrarOP->isHidden());
        QVERIFY(!w->ordemAtual().isEmpty());
        QCOMPARE(F_PesagemDesossa, w.get());
        zeran::test::screenshot(*w, "lista-desossa");
    }

    void tomorrowIsRefused()
    {
        auto w = abrir();
        // Today is accepted whatever the server's time of day; tomorrow never is.
        w->AdrockDateTimeEdit1PropertiesChange();
        // The handler runs once with today's date and lists the five orders. The blocker then
        // keeps setDate from firing the handler itself, so the explicit call below is the only
        // check of tomorrow.
        QCOMPARE(w->Q_PesagemDesossa->ordens(), 5);
        const QSignalBlocker blocker(w->AdrockDateTimeEdit1);
        w->AdrockDateTimeEdit1->setDate(QDate::currentDate().addDays(1));
        prompts().answer("Data ordem não pode ser maior que a atual !", QMessageBox::Ok);
        // guarded returns false because the handler fails after its message is answered. The order
        // count staying at 5 shows the refusal comes before any search.
        QVERIFY(!guarded([&] { w->AdrockDateTimeEdit1PropertiesChange(); }));
        QCOMPARE(w->Q_PesagemDesossa->ordens(), 5); // no search ran
        QCOMPARE(prompts().seen().size(), 1);
    }

    void industrialisedLineGroupsAndFilters()
    {
        auto w = abrir();
        selecionarLinha(*w, 2);
        QVERIFY(w->Q_PesagemDesossa->agrupado());
        QVERIFY(!w->pnlFiltraSituacao->isHidden());
        QVERIFY(!w->cmbProcessos->isHidden());
        QVERIFY(!w->B_EncerrarOP->isHidden());
        // Planning 3 is active, 4 deactivated; "Programada" is unchecked by default.
        QCOMPARE(w->Q_PesagemDesossa->rowCount(), 2);
        // The first top row's descricao_local column carries the heading "O. P.: 3 - …", not a
        // place.
        QCOMPARE(
            w->Q_PesagemDesossa->data(w->Q_PesagemDesossa->index(0, colunaOrdem("descricao_local")))
                .toString(),
            QStringLiteral("O. P.: 3 - LINGUIÇA TOSCANA"));
        zeran::test::screenshot(*w, "lista-industrializados");
        // With every box unchecked, the click handler searches with no situation allowed. No
        // orders come back and the start button is disabled.
        for (QCheckBox* c : {w->chkProgramada, w->chkIniciado, w->chkEncerrada})
            c->setChecked(false);
        w->chkProgramadaClick();
        QCOMPARE(w->Q_PesagemDesossa->ordens(), 0);
        QVERIFY(!w->btnIniciar->isEnabled());
        // A double click on the empty grid still meets the station's checks.
        prompts().answer("Operação não permitida!", QMessageBox::Ok);
        // An invalid index still reaches the station checks, which refuse with "Operação não
        // permitida!".
        emit w->cxGrid1DBBandedTableView1->doubleClicked(QModelIndex());
    }

    void lineWithStagesButNoProcessesSearchesEveryProcess()
    {
        Query::execDirect(
            t->db(), "delete from zeran_pcp.linha_producao_processo where id_linha_producao = 2");
        auto w = abrir();
        selecionarLinha(*w, 2);
        QVERIFY(!w->cmbProcessos->isHidden());
        QCOMPARE(w->cmbProcessos->count(), 0);
        QCOMPARE(w->Q_PesagemDesossa->ordens(), 2);
    }

    void ordersWithAnotherPlacesWeighingsAreHidden()
    {
        // A weighing of order 2 at place 99 hides that order. Of the default five products, 3003
        // then shows only once.
        Query::execDirect(t->db(),
                          "insert into zeran_pcp.local_producao values (99, 'OUTRA SALA')");
        Query::execDirect(t->db(),
                          "insert into zeran_pec.pesagem_desossa (numero, peso, id_ordem_producao, "
                          "sequencial_produto, data_movimento, id_local_producao) "
                          "values (1, 20, 2, 5, localtimestamp(0), 99)");
        auto w = abrir();
        QCOMPARE(produtos(*w), QStringList({"1001", "3001", "3001", "3003"}));
    }

    void terminalControlShowsOnlyThisStationsOrders()
    {
        // Terminal control is switched on and order 3 is tied to the terminal. Only its product
        // 3001 remains, and the terminal's alias is shown and held in the context.
        Query::execDirect(t->db(),
                          "update zeran_pcp.parametros set controla_producao_terminal = 1");
        Query::execDirect(t->db(), "insert into zeran_pcp.ordem_producao_terminal values (3, 1)");
        auto w = abrir();
        QCOMPARE(produtos(*w), QStringList({"3001"}));
        QVERIFY(!w->lblTerminal->isHidden());
        QCOMPARE(w->txtTerminal->text(), QStringLiteral("BALANÇA ESTACAO01"));
        QCOMPARE(w->contexto().AliasTerminal, QStringLiteral("BALANÇA ESTACAO01"));
    }

    void productionPerPlaceNeedsTheUsersPlace()
    {
        Query::execDirect(t->db(), "update zeran_pcp.parametros set producao_por_local = 1");
        {
            auto w = abrir(); // the operator has place 1
            QVERIFY(w->contexto().UsandoLocalProducao);
            QCOMPARE(w->contexto().LocalProducao, 1);
            QCOMPARE(w->ordemAtual().value("descricao_local").toString(),
                     QStringLiteral("1 - SALA DE DESOSSA"));
        }
        Query::execDirect(
            t->db(), "delete from zeran_pcp.local_producao_usuario where usuario = 'OPERADOR'");
        // Without a place the window warns, holds place -1 and lists no orders.
        prompts().answer("Nenhum \"Local de Produção\" cadastrado para o usuário OPERADOR.\r "
                         "Informe o Local de Produção nos Parâmetros para continuar !",
                         QMessageBox::Ok);
        auto w = abrir();
        QCOMPARE(w->contexto().LocalProducao, -1);
        QCOMPARE(w->Q_PesagemDesossa->ordens(), 0);
    }

    void twoManualClosingsInOneList()
    {
        // Each closing needs the supervisor's release answered first. The log description gains
        // "LIBERADO POR: SUPERVISOR" while username stays the operator, and both orders end as
        // "A".
        auto w = abrir();
        selecionarOrdem(*w, 1);
        liberar();
        w->B_Encerra->click();
        selecionarOrdem(*w, 3);
        liberar();
        w->B_Encerra->click();
        Query q(t->db(),
                "select id_ordem_producao, descricao, username from zeran_pec.pesagem_desossa_log "
                "order by id_ordem_producao");
        q.exec();
        QStringList log;
        while (q.next())
            log << q.value(0).toString() + "|" + q.value(1).toString() + "|" +
                       q.value(2).toString();
        QCOMPARE(
            log,
            QStringList(
                {"1|ENCERRAMENTO MANUAL - SITUACAO ANTERIOR: N - LIBERADO POR: SUPERVISOR|OPERADOR",
                 "3|ENCERRAMENTO MANUAL - SITUACAO ANTERIOR: N - LIBERADO POR: "
                 "SUPERVISOR|OPERADOR"}));
        QCOMPARE(Query(t->db(), "select string_agg(situacao, ',' order by id_ordem_producao) "
                                "from zeran_pcp.ordem_producao where id_ordem_producao in (1, 3)")
                     .scalar()
                     .toString(),
                 QStringLiteral("A,A"));
    }

    void closingTheSameOrderTwiceLogsOnce()
    {
        // After the first click the row still reads 'N', so the second click gets as far as asking
        // for the release. The database refuses it with the message, and exactly one log row
        // remains.
        auto w = abrir();
        selecionarOrdem(*w, 1);
        liberar();
        w->B_Encerra->click();
        // The list is not searched again: the row still says 'N', the database says 'A'.
        liberar();
        prompts().answer("Ordem Já Encerrada ou Finalizada Automaticamente!", QMessageBox::Ok);
        w->B_Encerra->click();
        QCOMPARE(
            Query(t->db(), "select count(*) from zeran_pec.pesagem_desossa_log").scalar().toInt(),
            1);
    }

    void closingIsAllOrNothing()
    {
        // The update is refused by the database: no log row may claim the closing happened.
        Query::execDirect(t->db(),
                          "create function zeran_pcp.recusa() returns trigger language plpgsql "
                          "as $$ begin raise exception 'recusado'; end $$");
        Query::execDirect(t->db(),
                          "create trigger recusa before update on zeran_pcp.ordem_producao "
                          "for each row execute function zeran_pcp.recusa()");
        // The trigger is in place before the window opens. The click then hits the failing update,
        // and the expected warnings for the failed statement and the unhandled error are
        // registered.
        auto w = abrir();
        selecionarOrdem(*w, 1);
        liberar();
        prompts().answer("", QMessageBox::Ok); // the error dialog's fallback in this test
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("statement failed"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unhandled"));
        w->B_Encerra->click();
        QCOMPARE(
            Query(t->db(), "select count(*) from zeran_pec.pesagem_desossa_log").scalar().toInt(),
            0);
    }

    void closedOrderIsNotClosedAgain()
    {
        auto w = abrir();
        selecionarLinha(*w, 2);
        // Order 5 is already closed. The print button is enabled for it, yet a released closing is
        // refused with the message.
        selecionarOrdem(*w, 5); // already 'A'
        QVERIFY(w->b_imprime->isEnabled());
        liberar();
        prompts().answer("Ordem Já Encerrada ou Finalizada Automaticamente!", QMessageBox::Ok);
        w->B_Encerra->click();
    }

    void finalizarRechecksTheSituation()
    {
        auto w = abrir();
        selecionarLinha(*w, 2);
        selecionarOrdem(*w, 4); // planning 3, active
        // Another program deactivates planning 3 meanwhile.
        Query(t->db(), "select pkg_historico_horas_tabela_pcp.ativa_desativa(3, 'outro', 'E')")
            .exec();
        // The two answers are used in order: yes to the deactivation question, then OK to the
        // warning that the order changed meanwhile. The spy counts the one new search the window
        // makes afterwards.
        prompts()
            .answer("Deseja desativar a Entrada da Produção da O.P. 3 ? ", QMessageBox::Yes)
            .answer("pode ter sido alterada por outro programa", QMessageBox::Ok);
        QSignalSpy searched(w.get(), &TF_PesagemDesossa::pesquisado);
        w->B_EncerrarOP->click();
        QCOMPARE(searched.size(), 1);
    }

    void finalizarDeactivates()
    {
        auto w = abrir();
        selecionarLinha(*w, 2);
        selecionarOrdem(*w, 4);
        QCOMPARE(w->ordemAtual().value("situacao_op").toString(), QStringLiteral("Ativa"));
        prompts().answer("Deseja desativar", QMessageBox::Yes);
        w->B_EncerrarOP->click();
        // The activation period is closed: the order now shows as deactivated.
        QCOMPARE(Query(t->db(), "select pkg_historico_horas_tabela_pcp.situacao_historico(3)")
                     .scalar()
                     .toString(),
                 QStringLiteral("S"));
        // The order is selected again so ordemAtual reads the list as it stands after the click.
        selecionarOrdem(*w, 4);
        QCOMPARE(w->ordemAtual().value("situacao_op").toString(), QStringLiteral("Desativada"));
    }

    // ------------------------------------------------------------ the station's context

    void contextSurvivesANewSearchOfTheList()
    {
        // The copy c is taken while order 3 is current and holds today's five rows. Searching
        // yesterday empties the window's own context, which turns invalid with yesterday's date,
        // while c keeps its rows, order, date and line.
        auto w = abrir();
        selecionarOrdem(*w, 3);
        const ContextoEstacao c = w->contexto();
        QVERIFY(c.valido());
        QCOMPARE(c.ordens.size(), 5);

        // Yesterday has no orders: the list empties, the station's copy does not.
        w->AdrockDateTimeEdit1->setDate(QDate::currentDate().addDays(-1));
        w->AdrockDateTimeEdit1PropertiesChange();
        QCOMPARE(w->Q_PesagemDesossa->ordens(), 0);
        QVERIFY(c.valido());
        QCOMPARE(c.ordens.size(), 5);
        QCOMPARE(c.ordemAtual().value("id_ordem_producao").toLongLong(), 3);
        QCOMPARE(c.dataProducao(), QDate::currentDate());
        QCOMPARE(c.linha.value("id_linha_producao").toInt(), 1);
        QVERIFY(!w->contexto().valido());
        QCOMPARE(w->contexto().dataProducao(), QDate::currentDate().addDays(-1));
    }

    void contextDateIsTheSearchedOne()
    {
        auto w = abrir();
        // Typed and not yet searched (the change waits for the debounce): the rows on display
        // are still today's, and so is the context's date.
        w->AdrockDateTimeEdit1->setDate(QDate::currentDate().addDays(-3));
        QCOMPARE(w->contexto().dataProducao(), QDate::currentDate());
        QCOMPARE(w->contexto().ordens.size(), 5);
        // Another line chosen in the combo but not searched: the context keeps the searched one.
        w->DBLookupComboBox2->setCurrentIndex(w->DBLookupComboBox2->findData(2));
        QCOMPARE(w->contexto().linha.value("id_linha_producao").toInt(), 1);
        QCOMPARE(w->contexto().idLinha(), 1);
    }

    void contextFromTheDatabaseIsWhatTheListHolds_data()
    {
        QTest::addColumn<int>("linha");
        QTest::addColumn<qlonglong>("ordem");
        QTest::newRow("deboning line, first row") << 1 << 0ll;
        QTest::newRow("deboning line, chosen row") << 1 << 3ll;
        QTest::newRow("industrialised line with stages") << 2 << 4ll;
    }
    void contextFromTheDatabaseIsWhatTheListHolds()
    {
        QFETCH(int, linha);
        QFETCH(qlonglong, ordem);
        // Three decimals are set for the station so that both contexts must read the same scale
        // parameters.
        Query::execDirect(t->db(), "update zeran_pcp.parametro_balanca set numero_decimais = 3 "
                                   "where estacao = 'ESTACAO01'");
        auto w = abrir();
        if (linha != 1)
            selecionarLinha(*w, linha);
        if (ordem)
            selecionarOrdem(*w, ordem);
        const ContextoEstacao daLista = w->contexto();
        const ContextoEstacao doBanco =
            contextoDoBanco(database(), {linha == 1 ? 0 : linha, {}, 0, {}, ordem});

        // Compares the held orders by id and in order, not by whole records.
        auto ids = [](const ContextoEstacao& c) {
            QList<qlonglong> out;
            for (const QSqlRecord& r : c.ordens)
                out << r.value("id_ordem_producao").toLongLong();
            return out;
        };
        QCOMPARE(ids(doBanco), ids(daLista));
        QCOMPARE(doBanco.atual, daLista.atual);
        QVERIFY(doBanco.filtro == daLista.filtro);
        QCOMPARE(doBanco.linha, daLista.linha);
        QCOMPARE(doBanco.processo, daLista.processo);
        QCOMPARE(doBanco.parametros, daLista.parametros);
        QCOMPARE(doBanco.parametroBalanca, daLista.parametroBalanca);
        QCOMPARE(doBanco.NomeTerminal, daLista.NomeTerminal);
        QCOMPARE(doBanco.AliasTerminal, daLista.AliasTerminal);
        QCOMPARE(doBanco.LocalProducao, daLista.LocalProducao);
        QCOMPARE(doBanco.UsandoLocalProducao, daLista.UsandoLocalProducao);
        QCOMPARE(doBanco.numero_decimais, 3.0);
        QCOMPARE(daLista.numero_decimais, 3.0);
        QCOMPARE(doBanco.parametro_balanca, daLista.parametro_balanca);
    }

    void contextMovesAndFetchesOrdersItLacks()
    {
        // An empty origin gives the default line's rows with order 1 current. moverPara only moves
        // among rows already held.
        ContextoEstacao c = contextoDoBanco(database(), {});
        QCOMPARE(c.ordemAtual().value("id_ordem_producao").toLongLong(), 1);
        QVERIFY(c.moverPara(6));
        QCOMPARE(c.ordemAtual().value("id_ordem_producao").toLongLong(), 6);
        // An order of another line is neither among the rows nor found by their search.
        QVERIFY(!c.moverPara(4));
        QVERIFY(!c.buscarOrdem(database(), 4));
        QCOMPARE(c.ordemAtual().value("id_ordem_producao").toLongLong(), 6);
        // An order planned after the copy was taken is found by searching again.
        Query::execDirect(t->db(),
                          "insert into zeran_pcp.ordem_producao (id_ordem_producao, "
                          "id_procedencia, codigo_empresa, data, quantidade, situacao, "
                          "id_tabela_pcp, sequencial_produto) "
                          "select 70, id_procedencia, codigo_empresa, data, 1, 'N', id_tabela_pcp, "
                          "sequencial_produto from zeran_pcp.ordem_producao "
                          "where id_ordem_producao = 6");
        QVERIFY(!c.moverPara(70));
        QVERIFY(c.buscarOrdem(database(), 70));
        QCOMPARE(c.ordemAtual().value("id_ordem_producao").toLongLong(), 70);
        QCOMPARE(c.ordens.size(), 6);
    }

    void contextForALineTheUserMayNotUse()
    {
        OrigemContexto origem;
        origem.idLinha = 99;
        QVERIFY_THROWS_EXCEPTION(Error, contextoDoBanco(database(), origem));
    }

    // ------------------------------------------------------------ a lost connection

    void lostConnectionOneMessageThenTheListWorks_data()
    {
        // Each row names the action that first meets the lost connection.
        QTest::addColumn<QString>("acao");
        QTest::newRow("search") << "search";
        QTest::newRow("date change") << "date";
        QTest::newRow("manual closing") << "closing";
    }
    void lostConnectionOneMessageThenTheListWorks()
    {
        QFETCH(QString, acao);
        // The real error dialog is installed for this test only. The scope guard removes it even
        // when a check fails.
        installErrorDialog();
        const auto semDialogo = qScopeGuard([] { releaseErrorDialog(); });
        // Records the session's setup answers, so the reconnected session can be compared with the
        // one the host handed over.
        const auto estado = [] { return zeran::test::sessionSetupAnswers(database()); };
        auto w = abrir();
        selecionarOrdem(*w, 1);
        const QStringList antes = estado();
        // The session does not notice until it next speaks to the server.
        const int pid = Query(t->session(), "select pg_backend_pid()").scalar().toInt();
        Query fim(t->db(), "select pg_terminate_backend(:pid)");
        fim.bind("pid", pid).exec();
        // A loaded server takes its time to end a backend.
        QTRY_VERIFY_WITH_TIMEOUT(
            Query(t->db(), "select count(*) from pg_stat_activity where pid = :pid")
                    .bind("pid", pid)
                    .scalar()
                    .toInt() == 0,
            20000);

        // One clear message, in our words, for the action the loss took.
        if (acao == "closing")
            liberar();
        // The error dialog must show the connection-lost text. For a closing the release login is
        // one prompt too, hence two prompts seen instead of one.
        prompts().answerDialog("F_Erro", QDialog::Accepted, [](QDialog& d) {
            QCOMPARE(static_cast<TF_Erro&>(d).Memo1->toPlainText(), TF_Erro::textoConexaoPerdida());
        });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("statement failed"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unhandled"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("re-establishing"));
        if (acao == "search") {
            w->B_Localiza->click();
        } else if (acao == "date") {
            w->AdrockDateTimeEdit1->setDate(QDate::currentDate().addDays(-1));
            guarded([&] { w->AdrockDateTimeEdit1PropertiesChange(); });
        } else {
            w->B_Encerra->click();
        }
        QCOMPARE(prompts().seen().size(), acao == "closing" ? 2 : 1);

        // The next action finds the session back, as the host handed it over.
        w->AdrockDateTimeEdit1->setDate(QDate::currentDate());
        w->B_Localiza->click();
        QCOMPARE(w->Q_PesagemDesossa->ordens(), 5);
        // (The release login met the loss as it opened; the supervisor's Enter in it was
        // already the next action, and the closing went through.)
        if (acao != "closing") {
            selecionarOrdem(*w, 1);
            liberar();
            w->B_Encerra->click();
        }
        QCOMPARE(Query(t->db(), "select situacao from zeran_pcp.ordem_producao "
                                "where id_ordem_producao = 1")
                     .scalar()
                     .toString(),
                 QStringLiteral("A"));
        QCOMPARE(estado(), antes);
    }

    void notStartedOrderIsRefusedAtTheStation()
    {
        auto w = abrir();
        // Order 3 belongs to planning 2, which is only programmed, so starting it is refused with
        // the message. The spy shows the list is searched once afterwards.
        selecionarOrdem(*w, 3); // planning 2 is only programmed
        prompts().answer("Operação não permitida! Esta Ordem de Produção não foi iniciada",
                         QMessageBox::Ok);
        QSignalSpy searched(w.get(), &TF_PesagemDesossa::pesquisado);
        w->btnIniciar->click();
        QCOMPARE(searched.size(), 1); // searched again afterwards
    }
};

ZERAN_TEST_MAIN(TestPesagemDesossa)
#include "tst_pesagemdesossa.moc"
