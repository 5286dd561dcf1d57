// The production entry list's search on a plant with history: the list's own path (query layer
// and model) against the same statement run bare through the driver, and a month of history
// against a year. The list must stay flat as history grows.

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

namespace {

constexpr int kLines = 3;
constexpr int kOrdersPerDay = 20;
constexpr int kWeighingsPerOrder = 300;
constexpr int kRuns = 25;

void exec(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        std::fprintf(stderr, "failed: %s\n", qPrintable(q.lastError().text()));
        std::exit(1);
    }
}

// Days [from, to) before today: planning tables, orders and weighings of three deboning lines.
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
    exec(db,
         QStringLiteral("INSERT INTO zeran_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, "
                        "id_procedencia, codigo_empresa, data, quantidade, situacao, "
                        "codigo_unidade_medida, sequencial_produto) "
                        "SELECT 10000000 + (d * 10 + l) * 100 + o, 1000000 + d * 10 + l, 1, 1, "
                        "current_date - d, 1000, 'A', 'KG', 1 "
                        "FROM %1 d, generate_series(1, %2) l, generate_series(1, %3) o")
             .arg(range)
             .arg(kLines)
             .arg(kOrdersPerDay));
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

void bindList(Query& q)
{
    q.bind(QStringLiteral("ID_LINHA_PRODUCAO"), 101)
        .bind(QStringLiteral("DATA_DESOSSA"), QDate::currentDate().addDays(-1))
        .bind(QStringLiteral("ID_LOCAL_PRODUCAO"), 0)
        .bind(QStringLiteral("TERMINAL"), QStringLiteral("ESTACAO01"))
        .bind(QStringLiteral("CONTROLA_PRODUCAO_TERMINAL"), 0)
        .bind(QStringLiteral("ID_PROCESSO"), 0)
        .bind(QStringLiteral("FILTRA_SITUACAO"), 0)
        .bind(QStringLiteral("PROGRAMADA"), QStringLiteral("X"))
        .bind(QStringLiteral("ATIVA"), QStringLiteral("X"))
        .bind(QStringLiteral("DESATIVADA"), QStringLiteral("X"));
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The list's path: the query layer and the grid's model.
double listSearch(QSqlDatabase& db, int* rows)
{
    OrdensModel model;
    QElapsedTimer t;
    t.start();
    Query q(db, lista::sql::Q_PesagemDesossa);
    bindList(q);
    q.exec();
    QList<QSqlRecord> records;
    while (q.next())
        records << q.record();
    model.carregar(records, false);
    *rows = model.ordens();
    return double(t.nsecsElapsed()) / 1e6;
}

// The same statement, bound positionally, straight through the driver.
double bareSearch(QSqlDatabase& db)
{
    const ParsedStatement parsed = parseStatement(lista::sql::Q_PesagemDesossa);
    const QVariantList values = {101,
                                 QDate::currentDate().addDays(-1).toString(Qt::ISODate),
                                 0,
                                 QStringLiteral("ESTACAO01"),
                                 0,
                                 0,
                                 0,
                                 QStringLiteral("X"),
                                 QStringLiteral("X"),
                                 QStringLiteral("X")};
    {
        QElapsedTimer t;
        t.start();
        QSqlQuery q(db);
        q.prepare(parsed.text);
        for (qsizetype p = 0; p < parsed.params.size(); ++p) {
            static const QStringList names = {"ID_LINHA_PRODUCAO",
                                              "DATA_DESOSSA",
                                              "ID_LOCAL_PRODUCAO",
                                              "TERMINAL",
                                              "CONTROLA_PRODUCAO_TERMINAL",
                                              "ID_PROCESSO",
                                              "FILTRA_SITUACAO",
                                              "PROGRAMADA",
                                              "ATIVA",
                                              "DESATIVADA"};
            q.bindValue(int(p), values[names.indexOf(parsed.params[p])]);
        }
        q.exec();
        int n = 0;
        while (q.next())
            ++n;
        return double(t.nsecsElapsed()) / 1e6;
    }
}

// Alternating the two paths keeps whatever else the machine does out of the ratio.
struct Figures
{
    double list, bare;
    int rows;
};
Figures measure(QSqlDatabase& db)
{
    std::vector<double> list, bare;
    int rows = 0;
    listSearch(db, &rows); // warm the caches for both
    for (int i = 0; i < kRuns; ++i) {
        list.push_back(listSearch(db, &rows));
        bare.push_back(bareSearch(db));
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

    std::printf("plant: %d lines x %d orders a day x %d weighings an order\n", kLines,
                kOrdersPerDay, kWeighingsPerOrder);
    history(db, 0, 30);
    const Figures month = measure(db);
    std::printf(
        "one month of history:  list %.2f ms, bare driver %.2f ms, ratio %.2f (%d orders)\n",
        month.list, month.bare, month.list / month.bare, month.rows);
    std::fflush(stdout);
    history(db, 30, 365);
    const Figures year = measure(db);
    std::printf(
        "one year of history:   list %.2f ms, bare driver %.2f ms, ratio %.2f (%d orders)\n",
        year.list, year.bare, year.list / year.bare, year.rows);
    std::printf("year / month (list search): %.2f\n", year.list / month.list);
    return 0;
}
