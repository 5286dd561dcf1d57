// The weighing station's refresh after every weighing (AtualizaGrids: the totals and the grid) on
// a plant with history: the station's own path (query layer, state, panels) against the same
// statements run bare through the driver, an order with 300 weighings against one with 3000, and
// a month of history against a year. The refresh must stay flat as history grows: the plans of
// its statements are printed, with any sequential scan of a table that grows with history.

#include "bench/benchcomum.h"
#include "host/core/dialogs.h"
#include "host/core/sqlquery.h"
#include "host/session/library.h"
#include "production/contextoestacao.h"
#include "production/estacao/avisos.h"
#include "production/estacao/cliques.h"
#include "production/estacao/estacaopesagem.h"
#include "production/estacao/estado.h"
#include "production/estacao/nucleo.h"
#include "production/estacao/totais.h"
#include "production/pesagemdesossadetalhe.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

using namespace zeran;
using zeran::bench::exec;
using zeran::bench::median;

namespace {

constexpr int kLines = 3;
constexpr int kOrdersPerDay = 20;
constexpr int kWeighingsPerOrder = 300;
constexpr int kWeighingsLargeOrder = 3000;
constexpr int kItemsPerTable = 15;
constexpr int kRuns = 25;

// Today's orders on the first line: the station works on one of them.
constexpr qlonglong kTodayTable = 1000001;
constexpr qlonglong kOrder300 = 10000101;
constexpr qlonglong kOrder3000 = 10000102;

// Days [from, to) before today: planning tables with their activation history and items, orders
// of the demo's raw material 1001, and their weighings, on the plant's lines (the last one
// industrialised).
void history(QSqlDatabase& db, int from, int to)
{
    const QString range = QStringLiteral("generate_series(%1, %2)").arg(from).arg(to - 1);
    exec(db,
         QStringLiteral("INSERT INTO zeran_pcp.tabela_pcp (id_tabela_pcp, id_linha_producao, "
                        "data_programacao, operacao, descricao, origem, prioridade) "
                        "SELECT 1000000 + d * 10 + l, 100 + l, current_date - d, 'N', 'HISTORICO', "
                        "CASE WHEN l = %2 THEN 'I' ELSE 'D' END, 1 "
                        "FROM %1 d, generate_series(1, %2) l")
             .arg(range)
             .arg(kLines));
    exec(db, QStringLiteral("INSERT INTO zeran_pcp.historico_horas_tabela_pcp (id_tabela_pcp, "
                            "situacao, data_inicio, data_fim) "
                            "SELECT 1000000 + d * 10 + l, 'A', current_date - d + interval '6 h', "
                            "CASE WHEN d > 0 THEN current_date - d + interval '16 h' END "
                            "FROM %1 d, generate_series(1, %2) l")
                 .arg(range)
                 .arg(kLines));
    exec(db, QStringLiteral("INSERT INTO zeran_pcp.item_tabela_pcp (id_item_tabela_pcp, "
                            "id_tabela_pcp, sequencial_produto) "
                            "SELECT (1000000 + d * 10 + l) * 100 + i, 1000000 + d * 10 + l, "
                            "2 + i % 2 "
                            "FROM %1 d, generate_series(1, %2) l, generate_series(1, %3) i")
                 .arg(range)
                 .arg(kLines)
                 .arg(kItemsPerTable));
    exec(db,
         QStringLiteral("INSERT INTO zeran_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, "
                        "id_procedencia, codigo_empresa, data, quantidade, situacao, "
                        "codigo_unidade_medida, sequencial_produto) "
                        "SELECT 10000000 + (d * 10 + l) * 100 + o, 1000000 + d * 10 + l, 1, 1, "
                        "current_date - d, 10000, CASE WHEN d > 0 THEN 'A' ELSE 'N' END, "
                        "CASE WHEN o % 4 = 0 THEN 'UN' ELSE 'KG' END, 1 "
                        "FROM %1 d, generate_series(1, %2) l, generate_series(1, %3) o")
             .arg(range)
             .arg(kLines)
             .arg(kOrdersPerDay));
    // One in ten weighings is of a substitute raw material (1003).
    exec(db,
         QStringLiteral("INSERT INTO zeran_pec.pesagem_desossa (numero, peso, id_ordem_producao, "
                        "sequencial_produto, data_movimento, forma_entrada, id_especie_gado, "
                        "id_tipificacao_gado, id_qualidade_carcaca, id_parametro_lote) "
                        "SELECT n, 20.5, 10000000 + (d * 10 + l) * 100 + o, "
                        "CASE WHEN n % 10 = 0 THEN 3 ELSE 1 END, current_date - d, 'B', 1, 1, 1, 1 "
                        "FROM %1 d, generate_series(1, %2) l, generate_series(1, %3) o, "
                        "generate_series(1, %4) n")
             .arg(range)
             .arg(kLines)
             .arg(kOrdersPerDay)
             .arg(kWeighingsPerOrder));
    // History a month old has been vacuumed long since: read it as a running plant does.
    exec(db, QStringLiteral("VACUUM (ANALYZE)"));
}

// The station's refresh, as every weighing runs it.
struct Estacao
{
    ContextoEstacao contexto;
    Estado estado;
    Cliques cliques;
    Avisos avisos{estado};
    Nucleo nucleo{contexto, estado, cliques, avisos};
    Totais totais{nucleo};
};

QSqlRecord linhaOrdem(QSqlDatabase& db, qlonglong idOrdem)
{
    QSqlQuery q(db);
    q.exec(QStringLiteral("SELECT O.id_ordem_producao, O.id_tabela_pcp, P.codigo_produto, "
                          "O.sequencial_produto, O.situacao, O.codigo_unidade_medida "
                          "FROM zeran_pcp.ordem_producao O "
                          "LEFT JOIN zeran_ven.produto P "
                          "ON P.sequencial_produto = O.sequencial_produto "
                          "WHERE O.id_ordem_producao = %1")
               .arg(idOrdem));
    if (!q.next()) {
        std::fprintf(stderr, "order %lld missing\n", idOrdem);
        std::exit(1);
    }
    return q.record();
}

void posicionar(Estacao& e, QSqlDatabase& admin, qlonglong idOrdem)
{
    e.estado.ordem.Q_OrdemProducao = {linhaOrdem(admin, idOrdem)};
    e.estado.ordem.atual = 0;
    if (!e.contexto.moverPara(idOrdem)) {
        std::fprintf(stderr, "order %lld is not in the list's context\n", idOrdem);
        std::exit(1);
    }
}

double refresh(Estacao& e)
{
    QElapsedTimer t;
    t.start();
    e.totais.AtualizaGrids();
    return double(t.nsecsElapsed()) / 1e6;
}

// The values the refresh binds, by parameter name.
QVariantMap valores(const Estacao& e)
{
    const QString produto = e.estado.ordem.campo("codigo_produto").toString();
    return {{QStringLiteral("ID_TABELA_PCP"), e.estado.ordem.idTabelaPcp()},
            {QStringLiteral("CODIGO_PRODUTO"), produto},
            {QStringLiteral("CODIGO_PRODUTO_PRINCIPAL"), produto},
            {QStringLiteral("TIPO_LINHA"), e.nucleo.lista("origem")},
            {QStringLiteral("DATA_PRODUCAO"), e.contexto.dataProducao().toString(Qt::ISODate)},
            {QStringLiteral("ID_ORDEM_PRODUCAO"), e.estado.ordem.idOrdem()},
            {QStringLiteral("ID_LOCAL_PRODUCAO"), e.contexto.LocalProducao}};
}

int bareStatement(QSqlDatabase& db, const ParsedStatement& parsed, const QVariantMap& values)
{
    QSqlQuery q(db);
    q.prepare(parsed.text);
    for (qsizetype p = 0; p < parsed.params.size(); ++p)
        q.bindValue(int(p), values.value(parsed.params[p]));
    if (!q.exec()) {
        std::fprintf(stderr, "failed: %s\n", qPrintable(q.lastError().text()));
        std::exit(1);
    }
    // Every value read, as any use of the rows reads them.
    const int colunas = q.record().count();
    int n = 0;
    while (q.next()) {
        for (int i = 0; i < colunas; ++i)
            q.value(i);
        ++n;
    }
    return n;
}

// The same two statements, bound positionally, straight through the driver.
double bare(QSqlDatabase& db, const QVariantMap& values)
{
    static const ParsedStatement total = parseStatement(QString::fromUtf8(totais::sql::Q_Total));
    static const ParsedStatement principal =
        parseStatement(QString::fromUtf8(totais::sql::Q_Principal));
    QElapsedTimer t;
    t.start();
    bareStatement(db, total, values);
    bareStatement(db, principal, values);
    return double(t.nsecsElapsed()) / 1e6;
}

// Alternating the two paths keeps whatever else the machine does out of the ratio.
struct Figures
{
    double refresh, bare;
    int rows;
};
Figures measure(Estacao& e, QSqlDatabase& session)
{
    std::vector<double> r, b;
    const QVariantMap values = valores(e);
    refresh(e); // warm the caches for both
    for (int i = 0; i < kRuns; ++i) {
        r.push_back(refresh(e));
        b.push_back(bare(session, values));
    }
    return {median(r), median(b), int(e.estado.consultas.Q_Principal.size())};
}

// Tables that grow with the plant's history: a sequential scan of one of them grows with it.
const QStringList kHistoryTables = {QStringLiteral("pesagem_desossa"),
                                    QStringLiteral("ordem_producao"), QStringLiteral("tabela_pcp"),
                                    QStringLiteral("item_tabela_pcp"),
                                    QStringLiteral("historico_horas_tabela_pcp")};

// A literal for the plan: the bench's own values only (ids, codes, a date).
QString literal(const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    if (v.typeId() == QMetaType::QString)
        return QLatin1Char('\'') + v.toString().replace(QStringLiteral("'"), QStringLiteral("''")) +
               QLatin1Char('\'');
    return v.toString();
}

void explain(QSqlDatabase& db, const char* nome, const char* sql, const QVariantMap& values)
{
    const ParsedStatement parsed = parseStatement(QString::fromUtf8(sql));
    exec(db, QStringLiteral("DEALLOCATE ALL"));
    exec(db, QStringLiteral("PREPARE bench_plano AS ") + parsed.text);
    QStringList args;
    for (const QString& p : parsed.params)
        args << literal(values.value(p));
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("EXPLAIN EXECUTE bench_plano(%1)").arg(args.join(u',')))) {
        std::fprintf(stderr, "failed: %s\n", qPrintable(q.lastError().text()));
        std::exit(1);
    }
    QString top;
    QStringList seqScans;
    while (q.next()) {
        const QString line = q.value(0).toString();
        if (top.isEmpty())
            top = line;
        for (const QString& t : kHistoryTables) {
            if (line.contains(QStringLiteral("Seq Scan on ") + t + QLatin1Char(' ')))
                seqScans << t;
        }
    }
    exec(db, QStringLiteral("DEALLOCATE bench_plano"));
    std::printf("  %-12s top: %s\n", nome, qPrintable(top.trimmed()));
    std::printf("  %-12s sequential scans of history tables: %s\n", "",
                seqScans.isEmpty() ? "none" : qPrintable(seqScans.join(QStringLiteral(", "))));
}

// Answers whatever the opening asks (no scale, a stopped order) without a window, and says so.
class Respostas : public Prompter
{
public:
    int message(const Prompt& p) override
    {
        std::printf("  (prompt: %s)\n", qPrintable(p.text));
        return QMessageBox::Ok;
    }
    int execDialog(QDialog&, const Prompt& p) override { return message(p), 1; }
    int execWindow(QDialog&, const Prompt& p) override { return message(p), 1; }
    QString fileName(const FilePrompt&) override { return QString(); }
    bool printDialog(QPrinter&, QWidget*) override { return false; }
    std::optional<QString> text(const TextPrompt& p) override
    {
        std::printf("  (prompt: %s)\n", qPrintable(p.label));
        return std::nullopt;
    }
};

// The time from "I&niciar" to a station ready for input (the window built, its station opened
// and the screen rendered), and the share of it spent in statements. The median of several.
struct TempoAbertura
{
    double total, statements;
    int count;
    double render; // µs to render an unchanged state
};
std::optional<TempoAbertura> aberturaAtePronta(Estacao& estacao)
{
    Respostas respostas;
    Prompter* anterior = setPrompter(&respostas);
    std::vector<TempoAbertura> vezes;
    for (int i = 0; i < 9; ++i) {
        const StatementClock antes = statementClock();
        QElapsedTimer t;
        t.start();
        bool aberta = false;
        {
            // What "I&niciar" does: the window with its station, shown and rendered.
            TF_PesagemDesossaDetalhe janela(estacao.contexto);
            janela.resize(1920, 1080);
            janela.show();
            QCoreApplication::processEvents();
            aberta = janela.aberta();
            vezes.push_back({t.nsecsElapsed() / 1e6,
                             (statementClock().nanoseconds - antes.nanoseconds) / 1e6,
                             statementClock().statements - antes.statements, 0});
            // A scale sends about 20 frames a second and each one renders the whole state:
            // nothing changed costs only the comparisons.
            if (i == 0 && aberta) {
                constexpr int kRenders = 2000;
                QElapsedTimer r;
                r.start();
                for (int k = 0; k < kRenders; ++k)
                    janela.renderizar();
                vezes.back().render = r.nsecsElapsed() / 1e3 / kRenders;
            }
        }
        if (!aberta) {
            setPrompter(anterior);
            return std::nullopt;
        }
    }
    setPrompter(anterior);
    const double render = vezes.front().render;
    std::sort(vezes.begin(), vezes.end(),
              [](const TempoAbertura& a, const TempoAbertura& b) { return a.total < b.total; });
    TempoAbertura mediana = vezes[vezes.size() / 2];
    mediana.render = render;
    return mediana;
}

QString senhaDe(const QString& login)
{
    QFile file(qEnvironmentVariable("ERP_LOGINS_FILE"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0 && line.left(eq).compare(login, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return QString();
}

QSqlDatabase conectar(const QString& nome, const QString& usuario, const QString& senha)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nome);
    db.setHostName(qEnvironmentVariable("PGHOST"));
    db.setPort(qEnvironmentVariableIntValue("PGPORT"));
    db.setUserName(usuario);
    db.setPassword(senha);
    db.setDatabaseName(qEnvironmentVariable("ERP_BENCH_DB", QStringLiteral("erp_bench")));
    if (!db.open()) {
        std::fprintf(stderr, "cannot connect as %s: %s\n", qPrintable(usuario),
                     qPrintable(db.lastError().text()));
        std::exit(1);
    }
    return db;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QSqlDatabase admin =
        conectar(QStringLiteral("admin"), qEnvironmentVariable("PGUSER"), QString());
    // Generating history is not what is measured: the stock triggers stay out of it.
    exec(admin, QStringLiteral("SET session_replication_role = replica"));
    exec(admin,
         QStringLiteral("INSERT INTO zeran_pcp.linha_producao (id_linha_producao, codigo_empresa, "
                        "descricao, ativa, tipo_processo, permitir_subst_mp_ent_prod) "
                        "SELECT 100 + l, 1, 'LINHA ' || l, 1, "
                        "CASE WHEN l = %1 THEN 'I' ELSE 'D' END, 1 "
                        "FROM generate_series(1, %1) l")
             .arg(kLines));
    exec(admin, QStringLiteral("INSERT INTO zeran_pcp.usuario_linha_producao (id_linha_producao, "
                               "usuario) SELECT 100 + l, 'OPERADOR' FROM generate_series(1, %1) l")
                    .arg(kLines));
    // 1003 replaces 1001 in the sheet of 1002, which every table makes.
    exec(admin, QStringLiteral("INSERT INTO zeran_ven.ficha_tecnica_item (id_ficha_tecnica_item, "
                               "sequencial_produto, codigo_material, alteracao_producao) "
                               "VALUES (900001, 2, 1001, 1)"));
    exec(admin, QStringLiteral("INSERT INTO zeran_ven.ficha_tecnica_item_sub "
                               "(id_ficha_tecnica_item, codigo_material) VALUES (900001, 1003)"));

    std::printf("plant: %d lines (the last industrialised) x %d orders a day x %d weighings an "
                "order (today one order of %d), %d planning items a day and line\n",
                kLines, kOrdersPerDay, kWeighingsPerOrder, kWeighingsLargeOrder, kItemsPerTable);
    std::fflush(stdout);
    history(admin, 0, 30);
    exec(admin, QStringLiteral("INSERT INTO zeran_pec.pesagem_desossa (numero, peso, "
                               "id_ordem_producao, sequencial_produto, data_movimento) "
                               "SELECT n, 19.5, %1, 1, current_date "
                               "FROM generate_series(%2, %3) n")
                    .arg(kOrder3000)
                    .arg(kWeighingsPerOrder + 1)
                    .arg(kWeighingsLargeOrder));
    exec(admin, QStringLiteral("ANALYZE zeran_pec.pesagem_desossa"));

    // The operator's own session, handed over as the host does.
    QSqlDatabase session = conectar(QStringLiteral("sessao"), QStringLiteral("operador"),
                                    senhaDe(QStringLiteral("operador")));
    syncWithHost(session);
    Estacao estacao;
    estacao.contexto = contextoDoBanco(session, {.idLinha = 101,
                                                 .data = QDate::currentDate(),
                                                 .idProcesso = 0,
                                                 .situacoes = {},
                                                 .idOrdem = kOrder300});

    const qlonglong ordens[] = {kOrder300, kOrder3000};
    QList<Figures> month;
    for (qlonglong o : ordens) {
        posicionar(estacao, admin, o);
        month << measure(estacao, session);
    }
    // With a month the tables are small enough to be read whole; with a year they must not be.
    std::printf("\nplans with a month of history (order of %d weighings):\n", kWeighingsLargeOrder);
    posicionar(estacao, admin, kOrder3000);
    explain(admin, "Q_Total", totais::sql::Q_Total, valores(estacao));
    explain(admin, "Q_Principal", totais::sql::Q_Principal, valores(estacao));
    std::fflush(stdout);

    history(admin, 30, 365);
    std::printf("\nplans with a year of history:\n");
    explain(admin, "Q_Total", totais::sql::Q_Total, valores(estacao));
    explain(admin, "Q_Principal", totais::sql::Q_Principal, valores(estacao));

    std::printf("\n%-24s %10s %10s %6s | %10s %10s %6s | %11s\n", "AtualizaGrids", "month", "bare",
                "ratio", "year", "bare", "ratio", "year/month");
    for (int i = 0; i < 2; ++i) {
        posicionar(estacao, admin, ordens[i]);
        const Figures y = measure(estacao, session);
        const Figures& m = month[i];
        std::printf("%-24s %7.2f ms %7.2f ms %6.2f | %7.2f ms %7.2f ms %6.2f | %11.2f\n",
                    qPrintable(QStringLiteral("order of %1 weighings").arg(y.rows)), m.refresh,
                    m.bare, m.refresh / m.bare, y.refresh, y.bare, y.refresh / y.bare,
                    y.refresh / m.refresh);
    }
    const std::optional<TempoAbertura> abertura = aberturaAtePronta(estacao);
    if (abertura)
        std::printf("\nopening to ready: %.2f ms, %.0f%% of it in %d statements\n", abertura->total,
                    100 * abertura->statements / abertura->total, abertura->count);
    else
        std::printf("\nopening to ready: n/a\n");
    if (abertura)
        std::printf("render of an unchanged station: %.1f us\n", abertura->render);
    releaseLibrary();
    return 0;
}
