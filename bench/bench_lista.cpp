// The production entry list's search on a plant with history: the list's own path (query layer
// and model) against the same statement run bare through the driver, and a month of history
// against a year. The list must stay flat as history grows.

#include "bench/benchcomum.h"
#include "bench/historico.h"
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

constexpr int kRuns = 25;

const bench::Planta kPlanta;

// Days [from, to) before today: the plant's production and slaughter.
void history(QSqlDatabase& db, int from, int to)
{
    bench::historicoProducao(db, kPlanta, from, to);
    bench::historicoAbate(db, kPlanta, from, to);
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
    industrializada.idLinha = 100 + kPlanta.linhas;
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
    bench::mestresProducao(db, kPlanta);
    bench::mestresAbate(db);

    std::printf("plant: %d lines (the last industrialised) x %d orders a day (over %d stations) "
                "x %d weighings an order, %d planning items and 3 activation periods a day; "
                "%d carcasses a day (%d chamber openings, an anomaly in %d, %d quarters each)\n",
                kPlanta.linhas, kPlanta.ordensPorDia, kPlanta.estacoes, kPlanta.pesagensPorOrdem,
                kPlanta.itensPorTabela, kPlanta.abatesPorDia, kPlanta.camarasPorDia,
                kPlanta.anomaliaACada, kPlanta.quartosPorCarcaca);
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
