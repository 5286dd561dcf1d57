// The production entry list's search on a plant with history: the list's own path (query layer
// and model) against the same statement run bare through the driver, and a month of history
// against a year. The list must stay flat as history grows.

#include "bench/benchcomum.h"
#include "host/core/sqlquery.h"
#include "production/ordens.h"
#include "production/ordensmodel.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace zeran;
using zeran::bench::exec;
using zeran::bench::median;

namespace {

constexpr int kLines = 3;
constexpr int kOrdersPerDay = 20;
constexpr int kWeighingsPerOrder = 300;
constexpr int kItemsPerTable = 15;
constexpr int kStations = 5;
constexpr int kRuns = 25;

// Days [from, to) before today: planning tables with their activation history and items,
// orders shared out among the stations, and weighings, on the plant's lines (the last one
// industrialised).
void history(QSqlDatabase& db, int from, int to)
{
    const QString range = QStringLiteral("generate_series(%1, %2)").arg(from).arg(to - 1);
    exec(db, QStringLiteral(
                 "INSERT INTO zeran_pcp.tabela_pcp (id_tabela_pcp, id_linha_producao, "
                 "data_programacao, operacao, descricao, origem, prioridade) "
                 "SELECT 1000000 + d * 10 + l, 100 + l, current_date - d, 'N', 'HISTORICO', 'D', 1 "
                 "FROM %1 d, generate_series(1, %2) l")
                 .arg(range)
                 .arg(kLines));
    // Started, stopped for a break, active again; the oldest days closed.
    exec(db, QStringLiteral("INSERT INTO zeran_pcp.historico_horas_tabela_pcp (id_tabela_pcp, "
                            "situacao, data_inicio, data_fim) "
                            "SELECT 1000000 + d * 10 + l, s.situacao, "
                            "current_date - d + s.inicio, "
                            "CASE WHEN d > 0 OR s.situacao <> 'A' OR s.inicio < interval '9 h' "
                            "THEN current_date - d + s.inicio + interval '2 h' END "
                            "FROM %1 d, generate_series(1, %2) l, "
                            "(VALUES ('A', interval '6 h'), ('S', interval '8 h'), "
                            "('A', interval '10 h')) s(situacao, inicio)")
                 .arg(range)
                 .arg(kLines));
    exec(db, QStringLiteral("INSERT INTO zeran_pcp.item_tabela_pcp (id_item_tabela_pcp, "
                            "id_tabela_pcp, sequencial_produto, id_ordem_venda) "
                            "SELECT (1000000 + d * 10 + l) * 100 + i, 1000000 + d * 10 + l, 1, "
                            "CASE WHEN i % 3 = 0 THEN 900001 END "
                            "FROM %1 d, generate_series(1, %2) l, generate_series(1, %3) i")
                 .arg(range)
                 .arg(kLines)
                 .arg(kItemsPerTable));
    exec(db,
         QStringLiteral("INSERT INTO zeran_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, "
                        "id_procedencia, codigo_empresa, data, quantidade, situacao, "
                        "codigo_unidade_medida, sequencial_produto) "
                        "SELECT 10000000 + (d * 10 + l) * 100 + o, 1000000 + d * 10 + l, 1, 1, "
                        "current_date - d, 1000, CASE WHEN d > 0 THEN 'A' ELSE 'N' END, 'KG', 1 "
                        "FROM %1 d, generate_series(1, %2) l, generate_series(1, %3) o")
             .arg(range)
             .arg(kLines)
             .arg(kOrdersPerDay));
    // Each order belongs to one station; ESTACAO01 (id 1) has every fifth.
    exec(db, QStringLiteral("INSERT INTO zeran_pcp.ordem_producao_terminal "
                            "(id_ordem_producao, id_parametro_balanca) "
                            "SELECT 10000000 + (d * 10 + l) * 100 + o, "
                            "CASE WHEN o % %4 = 0 THEN 1 ELSE 900 + o % %4 END "
                            "FROM %1 d, generate_series(1, %2) l, generate_series(1, %3) o")
                 .arg(range)
                 .arg(kLines)
                 .arg(kOrdersPerDay)
                 .arg(kStations));
    exec(db,
         QStringLiteral("INSERT INTO zeran_pec.pesagem_desossa (numero, peso, id_ordem_producao, "
                        "sequencial_produto, data_movimento) "
                        "SELECT n, 20.5, 10000000 + (d * 10 + l) * 100 + o, 1, current_date - d "
                        "FROM %1 d, generate_series(1, %2) l, generate_series(1, %3) o, "
                        "generate_series(1, %4) n")
             .arg(range)
             .arg(kLines)
             .arg(kOrdersPerDay)
             .arg(kWeighingsPerOrder));
    exec(db, QStringLiteral("ANALYZE"));
}

// The searches an operator runs on today's orders.
struct Caso
{
    const char* nome;
    FiltroOrdens filtro;
};
QList<Caso> casos()
{
    FiltroOrdens linha;
    linha.idLinha = 101;
    linha.data = QDate::currentDate();
    linha.terminal = QStringLiteral("ESTACAO01");
    FiltroOrdens terminal = linha;
    terminal.controlaProducaoTerminal = 1;
    FiltroOrdens industrializada = linha;
    industrializada.idLinha = 100 + kLines;
    industrializada.filtraSituacao = true;
    return {{"deboning line", linha},
            {"terminal control", terminal},
            {"industrialised, by situation", industrializada}};
}

// The list's path: its search function and the grid's model.
double listSearch(QSqlDatabase& db, const FiltroOrdens& filtro, int* rows)
{
    OrdensModel model;
    QElapsedTimer t;
    t.start();
    model.carregar(pesquisarOrdens(db, filtro), filtro.filtraSituacao);
    *rows = model.ordens();
    return double(t.nsecsElapsed()) / 1e6;
}

// The same statement, bound positionally, straight through the driver.
double bareSearch(QSqlDatabase& db, const FiltroOrdens& f)
{
    static const ParsedStatement parsed = parseStatement(lista::sql::Q_PesagemDesossa);
    auto situacao = [](bool on, const char* text) {
        return on ? QString::fromLatin1(text) : QStringLiteral("X");
    };
    const QVariantMap values = {
        {QStringLiteral("ID_LINHA_PRODUCAO"), f.idLinha},
        {QStringLiteral("DATA_DESOSSA"), f.data.toString(Qt::ISODate)},
        {QStringLiteral("ID_LOCAL_PRODUCAO"), f.localProducao},
        {QStringLiteral("TERMINAL"), f.terminal},
        {QStringLiteral("CONTROLA_PRODUCAO_TERMINAL"), f.controlaProducaoTerminal},
        {QStringLiteral("ID_PROCESSO"), f.idProcesso},
        {QStringLiteral("FILTRA_SITUACAO"), f.filtraSituacao ? 1 : 0},
        {QStringLiteral("PROGRAMADA"), situacao(f.situacoes.programada, "Programada")},
        {QStringLiteral("ATIVA"), situacao(f.situacoes.ativa, "Ativa")},
        {QStringLiteral("DESATIVADA"), situacao(f.situacoes.desativada, "Desativada")}};
    QElapsedTimer t;
    t.start();
    QSqlQuery q(db);
    q.prepare(parsed.text);
    for (qsizetype p = 0; p < parsed.params.size(); ++p)
        q.bindValue(int(p), values.value(parsed.params[p]));
    q.exec();
    int n = 0;
    while (q.next())
        ++n;
    return double(t.nsecsElapsed()) / 1e6;
}

// Alternating the two paths keeps whatever else the machine does out of the ratio.
struct Figures
{
    double list, bare;
    int rows;
};
Figures measure(QSqlDatabase& db, const FiltroOrdens& filtro)
{
    std::vector<double> list, bare;
    int rows = 0;
    listSearch(db, filtro, &rows); // warm the caches for both
    for (int i = 0; i < kRuns; ++i) {
        list.push_back(listSearch(db, filtro, &rows));
        bare.push_back(bareSearch(db, filtro));
    }
    return {median(list), median(bare), rows};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"));
    db.setHostName(qEnvironmentVariable("PGHOST"));
    db.setPort(qEnvironmentVariableIntValue("PGPORT"));
    db.setUserName(qEnvironmentVariable("PGUSER"));
    db.setDatabaseName(qEnvironmentVariable("ERP_BENCH_DB", QStringLiteral("erp_bench")));
    if (!db.open()) {
        std::fprintf(stderr, "cannot connect: %s\n", qPrintable(db.lastError().text()));
        return 1;
    }
    // Generating history is not what is measured: the stock triggers stay out of it.
    exec(db, QStringLiteral("SET session_replication_role = replica"));
    exec(db,
         QStringLiteral("INSERT INTO zeran_pcp.linha_producao (id_linha_producao, codigo_empresa, "
                        "descricao, ativa, tipo_processo) "
                        "SELECT 100 + l, 1, 'LINHA ' || l, 1, 'D' FROM generate_series(1, %1) l")
             .arg(kLines));

    exec(db, QStringLiteral("UPDATE zeran_pcp.linha_producao SET tipo_processo = 'I' "
                            "WHERE id_linha_producao = %1")
                 .arg(100 + kLines));
    exec(db, QStringLiteral("INSERT INTO zeran_ven.ordem_venda (id_ordem_venda) VALUES (900001)"));
    exec(db, QStringLiteral("INSERT INTO zeran_pcp.parametro_balanca (id_parametro_balanca, "
                            "codigo_empresa, estacao) "
                            "SELECT 900 + s, 1, 'ESTACAO9' || s FROM generate_series(1, %1) s")
                 .arg(kStations - 1));

    std::printf("plant: %d lines (the last industrialised) x %d orders a day (over %d stations) "
                "x %d weighings an order, %d planning items and 3 activation periods a day\n",
                kLines, kOrdersPerDay, kStations, kWeighingsPerOrder, kItemsPerTable);
    std::fflush(stdout);
    history(db, 0, 30);
    const QList<Caso> searches = casos();
    QList<Figures> month;
    for (const Caso& c : searches)
        month << measure(db, c.filtro);
    history(db, 30, 365);
    std::printf("\n%-30s %10s %10s %6s | %10s %10s %6s | %11s\n", "today's search", "month list",
                "bare", "ratio", "year list", "bare", "ratio", "year/month");
    for (qsizetype i = 0; i < searches.size(); ++i) {
        const Caso& c = searches[i];
        const Figures y = measure(db, c.filtro);
        const Figures& m = month[i];
        std::printf(
            "%-30s %7.2f ms %7.2f ms %6.2f | %7.2f ms %7.2f ms %6.2f | %11.2f  (%d orders)\n",
            c.nome, m.list, m.bare, m.list / m.bare, y.list, y.bare, y.list / y.bare,
            y.list / m.list, y.rows);
    }
    return 0;
}
