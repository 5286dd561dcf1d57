// The weighing confirmation on a plant with a year of history: the time from the stable frame that
// takes a load to the commit of its rows, with automatic confirmation, against the bare
// transaction that writes the same rows with plain prepared statements held across runs (BEGIN,
// the next weighing id, the recording routine, the hide record, COMMIT). The two paths alternate
// load by load on the station's own session, so that the cluster's noise falls on both.
//
// Four kinds of load: one piece on the scale, a hook of three pieces, and two of the reader with
// the scale on the export order: a box read and consumed by its weighing, and a carcass piece
// read without a box, quartered as it is weighed (a new quarter and its box). The reader kinds
// start the clock at the confirmation, as the label flow hands over to it, and their bare path
// writes the same rows (a new quarter takes its ids from the generators, as the station's does).
// Each kind with the server's normal durability, then again with synchronous_commit off on the
// session, which leaves the station's own share of the time. Where the station's time goes: the
// statements through the query layer (preparing and executing) and the rest (freeing each
// statement, the checks' and the state's work on the client).
//
//   bench/run-bench-confirmacao [loads per kind and path, default 1500] [days of history, 365]
//
// The database is a clone of the test template (ERP_TEMPLATE_DB, as the tests use it); the history
// is written into the clone. Any prompt ends the bench: a refused load measures less than a
// confirmation.

#include "bench/benchcomum.h"
#include "bench/failonprompt.h"
#include "bench/historico.h"
#include "host/core/dialogs.h"
#include "host/core/sqlquery.h"
#include "production/estacao/confirmacaopesagem.h"
#include "production/estacao/estacaopesagem.h"
#include "production/estacao/registropesagem.h"
#include "production/estacao/totais.h"
#include "tests/production/estacao/estacaofixture.h"
#include "tests/support/testsupport.h"
#include "tools/scalesim/scalesim.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

using namespace zeran;
using zeran::bench::exec;
using zeran::sim::ScaleSimulator;

namespace {

const bench::Planta kPlanta;

// The moment the writing's commit returned: the labels are released right after it.
struct Commits : EtiquetasPesagem
{
    QElapsedTimer* relogio = nullptr;
    qint64 em = 0;
    StatementClock statements; // the query layer's clock at the commit
    int liberados = 0;
    int descartados = 0;
    void liberar() override
    {
        em = relogio->nsecsElapsed();
        statements = statementClock();
        ++liberados;
    }
    void descartar() override { ++descartados; }
};

// A frame of the demo's continuous scale: STX, the stability mark, seven digits of grams, ETX.
QString quadro(double kg, bool estavel)
{
    return QChar(2) + QChar(estavel ? u'E' : u'I') +
           QStringLiteral("%1").arg(qRound64(kg * 1000), 7, 10, QLatin1Char('0')) + QChar(3);
}

struct Figuras
{
    double mediana = 0, p95 = 0, p99 = 0, maximo = 0;
};

Figuras figuras(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    const auto em = [&](int por) { return ms[std::min(ms.size() - 1, ms.size() * por / 100)]; };
    return {ms[ms.size() / 2], em(95), em(99), ms.back()};
}

struct Amostras
{
    std::vector<double> estacao, fim, nua;
    qint64 statements = 0, nsStatements = 0, nsEstacao = 0;
    qint64 statementsCommit = 0, nsStatementsCommit = 0, nsCommit = 0; // to the commit
};

// The bare transaction: its statements prepared once, kept, and bound again for each load.
class Nua
{
public:
    explicit Nua(const QSqlDatabase& db)
        : m_db(db)
        , m_proxima(db)
        , m_grava(db)
        , m_capote(db)
        , m_quarteio(db)
        , m_caixa(db)
    {
        const ParsedStatement grava =
            parseStatement(QString::fromUtf8(registro::sql::Q_PrincipalGrava));
        m_params = grava.params;
        preparar(m_proxima, QStringLiteral("SELECT nextval('zeran_pec.sq_pesagem_desossa')"));
        preparar(m_grava, grava.text);
        preparar(m_capote,
                 QStringLiteral("SELECT pkg_pesagem_desossa.inserir_registro_capote($1)"));
        preparar(m_quarteio, QStringLiteral("SELECT nextval('zeran_pcp.sq_quarteio')"));
        preparar(m_caixa, QStringLiteral("SELECT nextval('zeran_pcp.sq_lote_entrada')"));
    }

    // A weighing that makes a quarter: the routine inserts the quarter and its box too.
    bool quarteia = false;

    // The values of a weighing the station wrote, read back from its row: the bare path writes
    // the same columns.
    void modelo(const QSqlRecord& linha)
    {
        m_valores.clear();
        for (const QString& p : std::as_const(m_params)) {
            const int i = linha.indexOf(p.toLower());
            m_valores << (i >= 0 ? linha.value(i) : QVariant());
        }
    }

    void gravar(int numero, const QList<double>& pesos)
    {
        if (!m_db.transaction())
            falhar(m_db.lastError().text());
        for (double peso : pesos) {
            const qlonglong id = proximo(m_proxima);
            const qlonglong quarteio = quarteia ? proximo(m_quarteio) : 0;
            const qlonglong caixa = quarteia ? proximo(m_caixa) : 0;
            for (int i = 0; i < m_params.size(); ++i) {
                const QString& p = m_params[i];
                QVariant v = m_valores.value(i);
                if (p == u"ID_PESAGEM_DESOSSA")
                    v = id;
                else if (p == u"NUMERO")
                    v = numero++;
                else if (p == u"PESO")
                    v = peso;
                else if (p == u"DATA_MOVIMENTO")
                    v = QDateTime::currentDateTime();
                else if (p == u"PRODUTO_COMPOSTO")
                    v = 0;
                else if (p == u"INSERE_QUARTEIO")
                    v = quarteia ? 1 : 0;
                else if (quarteia && p == u"ID_QUARTEIO")
                    v = quarteio;
                else if (quarteia && p == u"ID_LOTE_ENTRADA")
                    v = caixa;
                m_grava.bindValue(i, v);
            }
            if (!m_grava.exec())
                falhar(m_grava.lastError().text());
            m_capote.bindValue(0, id);
            if (!m_capote.exec())
                falhar(m_capote.lastError().text());
        }
        if (!m_db.commit())
            falhar(m_db.lastError().text());
    }

private:
    void preparar(QSqlQuery& q, const QString& sql)
    {
        if (!q.prepare(sql))
            falhar(q.lastError().text());
    }
    static qlonglong proximo(QSqlQuery& q)
    {
        if (!q.exec() || !q.next())
            falhar(q.lastError().text());
        return q.value(0).toLongLong();
    }
    [[noreturn]] static void falhar(const QString& erro)
    {
        std::fprintf(stderr, "bare transaction failed: %s\n", qPrintable(erro));
        std::exit(1);
    }
    QSqlDatabase m_db;
    QSqlQuery m_proxima, m_grava, m_capote, m_quarteio, m_caixa;
    QStringList m_params;
    QVariantList m_valores;
};

class Bancada
{
public:
    Bancada(test::EstacaoFixture& fixture, EstacaoPesagem& estacao)
        : f(fixture)
        , s(estacao)
        , nua(fixture.nucleo.db())
    {
        commits.relogio = &relogio;
        estacao.confirmacao.setEtiquetas(&commits);
        relogio.start();
    }

    // One load through the station: the scale back to zero, then the load's stable frames; the
    // clock runs from the frame that takes it to the commit, and on to the end of the
    // confirmation's handler (the closing and the refresh after it).
    void estacao(double bruto, Amostras& a, bool medir)
    {
        Estado& e = s.estado;
        // The load lifted: a light, moving reading re-arms the station.
        s.aquisicao.ssClientBalancaRead(quadro(0, false));
        s.aquisicao.ssClientBalancaRead(quadro(0, true));
        girar();
        const int antes = commits.liberados;
        const StatementClock relogioAntes = statementClock();
        // The stable frames of the load until one takes it (the scale's stability count).
        qint64 t0 = 0;
        for (int i = 0; i < 5 && !e.peso.automaticaIniciada; ++i) {
            t0 = relogio.nsecsElapsed();
            s.aquisicao.ssClientBalancaRead(quadro(bruto, true));
        }
        while (commits.liberados == antes || e.modo.confirmando) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            if (relogio.nsecsElapsed() - t0 > 10'000'000'000) {
                std::fprintf(stderr,
                             "no commit 10 s after the frame (%.3f kg, %d discarded; armed %d, "
                             "weight %.3f, automatic %d, box %d/%d, open %d, link lost %d)\n",
                             bruto, commits.descartados, int(e.modo.Nova_Pesagem),
                             e.peso.Peso_Gravar, int(e.peso.automaticaIniciada),
                             int(e.tela.CheckBox1.visivel), int(e.tela.CheckBox1.marcado),
                             int(e.modo.Pesando), int(e.peso.semComunicacao));
                std::fprintf(stderr, "sounds: %s; rows %s; label28 %d\n",
                             qPrintable(f.sounds().played().join(u',')),
                             qPrintable(f.scalar("SELECT string_agg(numero || '/' || peso, ' ')"
                                                 " FROM zeran_pec.pesagem_desossa"
                                                 " WHERE id_ordem_producao = 1")
                                            .toString()),
                             int(e.tela.Label28.visivel));
                std::exit(1);
            }
        }
        girar();
        const qint64 t1 = relogio.nsecsElapsed();
        if (!medir)
            return;
        const StatementClock& depois = statementClock();
        a.estacao.push_back(double(commits.em - t0) / 1e6);
        a.fim.push_back(double(t1 - t0) / 1e6);
        a.statements += depois.statements - relogioAntes.statements;
        a.nsStatements += depois.nanoseconds - relogioAntes.nanoseconds;
        a.nsEstacao += t1 - t0;
        a.statementsCommit += commits.statements.statements - relogioAntes.statements;
        a.nsStatementsCommit += commits.statements.nanoseconds - relogioAntes.nanoseconds;
        a.nsCommit += commits.em - t0;
    }

    void bare(int numero, const QList<double>& pesos, Amostras& a, bool medir)
    {
        const qint64 t0 = relogio.nsecsElapsed();
        nua.gravar(numero, pesos);
        if (medir)
            a.nua.push_back(double(relogio.nsecsElapsed() - t0) / 1e6);
    }

    // Loads of one kind, alternating with the bare path; the first ones warm the caches.
    Amostras medir(int vezes, int pecas)
    {
        Amostras a;
        Tela& t = s.estado.tela;
        t.cbGancheira.marcado = pecas > 1;
        t.SpinGancheira.valor = pecas;
        const double tara = std::abs(s.estado.peso.taraExibida);
        for (int i = -30; i < vezes; ++i) {
            // Gross weights that differ from one load to the next (the scale takes a new load
            // only), nets within the product's limits for one piece.
            const double bruto = (pecas > 1 ? 18.0 : 10.0) + (i + 30) % 40 * 0.05 + 0.013;
            const bool medir = i >= 0;
            const auto estacaoPrimeiro = [&] {
                estacao(bruto, a, medir);
                if (i == -30)
                    modeloDaUltima();
            };
            const QList<double> pesos = pesosDe(bruto - tara, pecas);
            if (i % 2 == 0) {
                estacaoPrimeiro();
                bare(numero(), pesos, a, medir);
            } else {
                bare(numero(), pesos, a, medir);
                estacaoPrimeiro();
            }
        }
        return a;
    }

    // One load of the reader: the reading state as the label flow leaves it, the weight taken,
    // and the clock from the confirmation to the commit and to the end of its handler.
    void leitor(const std::function<void()>& ler, double liquido, Amostras& a, bool medir)
    {
        Estado& e = s.estado;
        ler();
        e.peso.Peso_Gravar = liquido;
        e.tela.Edit2.valor = liquido;
        e.tela.B_Confirma.habilitar(true);
        e.modo.Nova_Pesagem = true;
        e.peso.leituraPeso = e.peso.leituraGravada + 1;
        e.peso.chegadaLeituraPeso = s.aquisicao.relogioMs();
        const int antes = commits.liberados;
        const StatementClock relogioAntes = statementClock();
        const qint64 t0 = relogio.nsecsElapsed();
        s.confirmar(false);
        girar();
        const qint64 t1 = relogio.nsecsElapsed();
        if (commits.liberados == antes || e.v_erro) {
            std::fprintf(stderr, "a reader's load was not recorded (%.3f kg; sounds %s)\n", liquido,
                         qPrintable(f.sounds().played().join(u',')));
            std::exit(1);
        }
        if (!medir)
            return;
        const StatementClock& depois = statementClock();
        a.estacao.push_back(double(commits.em - t0) / 1e6);
        a.fim.push_back(double(t1 - t0) / 1e6);
        a.statements += depois.statements - relogioAntes.statements;
        a.nsStatements += depois.nanoseconds - relogioAntes.nanoseconds;
        a.nsEstacao += t1 - t0;
        a.statementsCommit += commits.statements.statements - relogioAntes.statements;
        a.nsStatementsCommit += commits.statements.nanoseconds - relogioAntes.nanoseconds;
        a.nsCommit += commits.em - t0;
    }

    // Reader loads of one kind on the bench's carcasses, from the next unused one on: a box
    // read and consumed (side A), or a carcass piece quartered as it is weighed (side B).
    Amostras medirLeitor(int vezes, bool quarteia, int& carcaca)
    {
        Amostras a;
        nua.quarteia = quarteia;
        for (int i = -30; i < vezes; ++i, ++carcaca) {
            const qlonglong registro = kPrimeiroRegistro + carcaca;
            const QString caixa = numeroCaixaBancada(carcaca);
            const double liquido = 45.0 + (i + 30) % 40 * 0.25 + 0.013;
            const auto ler = [&] {
                EstadoLeitura& l = s.estado.leitura;
                l.numeroCaixaLida = quarteia ? QString() : caixa;
                l.CodBarra = quarteia ? QStringLiteral("9%1").arg(registro) : caixa;
                if (quarteia) {
                    l.Q_LoteEntrada = {};
                    l.id_lote_entrada = 0;
                } else {
                    s.mercado.reabrirLoteEntrada();
                    l.id_lote_entrada = l.Q_LoteEntrada.id_lote_entrada;
                }
                l.id_registro_abate = registro;
                l.id_carcaca_pesagem = kPrimeiraCarcaca + carcaca;
                l.banda = quarteia ? 2 : 1;
                l.tipo_peca = 3;
                l.LeuEtiquetaRastreabilidade = true;
                s.estado.tela.Edit6.definirTexto(l.CodBarra);
            };
            const bool medir = i >= 0;
            const auto estacaoPrimeiro = [&] {
                leitor(ler, liquido, a, medir);
                if (i == -30)
                    modeloDaUltima(7);
            };
            if (i % 2 == 0) {
                estacaoPrimeiro();
                bare(numero(), {liquido}, a, medir);
            } else {
                bare(numero(), {liquido}, a, medir);
                estacaoPrimeiro();
            }
        }
        return a;
    }

    Commits commits;

    // The bench's carcasses: clones of the demo's carcass 3, which meets every demand of the
    // export order's markets, each with a forequarter boxed on side A and side B still whole.
    static constexpr qlonglong kPrimeiraCarcaca = 100000;
    static constexpr qlonglong kPrimeiroRegistro = 1000000100000;
    static QString numeroCaixaBancada(int carcaca)
    {
        return QStringLiteral("9%1").arg(carcaca, 7, 10, QLatin1Char('0'));
    }

private:
    static void girar()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    static QList<double> pesosDe(double liquido, int pecas)
    {
        QList<double> pesos;
        for (qint64 g : confirmacao::pesosDasPecas(liquido, pecas))
            pesos << double(g) / 1000;
        return pesos;
    }
    int numero() { return 500000 + 10 * m_numero++; }
    // The last weighing of the order, with the quarter and the box it made, if it made one.
    void modeloDaUltima(int ordem = 1)
    {
        QSqlQuery q(f.nucleo.db());
        if (!q.exec(
                QStringLiteral(
                    "SELECT P.*, Q.codigo_almoxarifado, Q.tipo_peca, Q.id_carcaca_pesagem, Q.tara,"
                    "       Q.id_linha_producao, Q.id_tabela_pcp AS id_tabela_pcp_tendal,"
                    "       LE.numero_caixa, LE.tipo_movimento, LE.especie_movimento,"
                    "       LE.data_validade, LE.tara_total, LE.tara_embalagem, LE.tara_caixa,"
                    "       LE.codigo_sif"
                    "  FROM zeran_pec.pesagem_desossa P"
                    "  LEFT JOIN zeran_pcp.quarteio Q ON Q.id_lote_entrada = P.id_lote_entrada"
                    "   AND Q.origem = 'D'"
                    "  LEFT JOIN zeran_pcp.lote_entrada LE ON LE.id_lote_entrada = "
                    "Q.id_lote_entrada"
                    " WHERE P.id_ordem_producao = %1"
                    " ORDER BY P.id_pesagem_desossa DESC LIMIT 1")
                    .arg(ordem)) ||
            !q.next()) {
            std::fprintf(stderr, "the station wrote no row\n");
            std::exit(1);
        }
        nua.modelo(q.record());
    }

    test::EstacaoFixture& f;
    EstacaoPesagem& s;
    Nua nua;
    QElapsedTimer relogio;
    int m_numero = 0;
};

void imprimir(const char* titulo, const Amostras& a, int pecas)
{
    const Figuras est = figuras(a.estacao), nua = figuras(a.nua), fim = figuras(a.fim);
    const auto linha = [](const char* nome, const Figuras& x) {
        std::printf("    %-28s %8.2f %8.2f %8.2f %8.2f\n", nome, x.mediana, x.p95, x.p99, x.maximo);
    };
    std::printf("  %s, %d piece%s (%zu loads a path), ms:\n", titulo, pecas, pecas > 1 ? "s" : "",
                a.estacao.size());
    std::printf("    %-28s %8s %8s %8s %8s\n", "", "median", "p95", "p99", "max");
    linha("station, frame to commit", est);
    linha("bare transaction", nua);
    linha("station, to handler's end", fim);
    std::printf("    station / bare: %.2f (median), %.2f (p99)\n", est.mediana / nua.mediana,
                est.p99 / nua.p99);
    const double n = double(a.estacao.size());
    const double total = double(a.nsEstacao) / 1e6 / n;
    const double st = double(a.nsStatements) / 1e6 / n;
    const double ate = double(a.nsCommit) / 1e6 / n;
    const double stAte = double(a.nsStatementsCommit) / 1e6 / n;
    const double nAte = double(a.statementsCommit) / n;
    std::printf("    station's mean time (statements: count, prepare + execute; the rest: "
                "freeing them, the client):\n");
    std::printf("      frame to commit      %7.2f ms: %5.1f statements %7.2f ms, the rest %6.2f "
                "ms\n",
                ate, nAte, stAte, ate - stAte);
    std::printf("      commit to the end    %7.2f ms: %5.1f statements %7.2f ms, the rest %6.2f "
                "ms\n",
                total - ate, double(a.statements) / n - nAte, st - stAte,
                (total - ate) - (st - stAte));
}

// With ZERAN_BENCH_EXPLAIN set, the plans the server runs for the refresh's statements, with the
// station's own values written in (a statement prepared by the driver cannot be explained), once
// order 1 holds the bench's rows.
void explicar(EstacaoPesagem& s)
{
    if (qEnvironmentVariableIsEmpty("ZERAN_BENCH_EXPLAIN"))
        return;
    Nucleo& n = s.nucleo;
    const auto plano = [&](const char* nome, const char* sql,
                           const QList<std::pair<const char*, QVariant>>& valores) {
        QString texto = QString::fromUtf8(sql);
        for (const auto& [p, v] : valores) {
            QString literal =
                v.isNull()
                    ? QStringLiteral("NULL")
                    : QStringLiteral("'%1'").arg(v.toString().replace(u'\'', QStringLiteral("''")));
            if (v.typeId() == QMetaType::QDate)
                literal = QStringLiteral("'%1'").arg(v.toDate().toString(Qt::ISODate));
            texto.replace(QStringLiteral(":") + QLatin1String(p), literal);
        }
        QSqlQuery q(n.db());
        if (!q.exec(QStringLiteral("EXPLAIN (ANALYZE, BUFFERS) ") + texto)) {
            std::printf("%s: %s\n", nome, qPrintable(q.lastError().text()));
            return;
        }
        std::printf("\n%s:\n", nome);
        while (q.next())
            std::printf("  %s\n", qPrintable(q.value(0).toString()));
    };
    const QVariant ordem = s.estado.ordem.campo("id_ordem_producao");
    const QString principal = s.estado.ordem.campo("codigo_produto").toString();
    // Longest names first: one name may begin another.
    plano("Q_Total", totais::sql::Q_Total,
          {{"CODIGO_PRODUTO_PRINCIPAL", principal},
           {"CODIGO_PRODUTO", s.estado.tela.Edit3.texto.trimmed()},
           {"ID_TABELA_PCP", s.estado.ordem.campo("id_tabela_pcp")},
           {"TIPO_LINHA", n.lista("origem")},
           {"DATA_PRODUCAO", n.contexto.dataProducao()}});
    plano("Q_Principal", totais::sql::Q_Principal,
          {{"ID_ORDEM_PRODUCAO", ordem}, {"ID_LOCAL_PRODUCAO", n.contexto.LocalProducao}});
    plano("Q_NumeroPesagem", totais::sql::Q_NumeroPesagem, {{"ID_ORDEM_PRODUCAO", ordem}});
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    test::TestEnvironment ambiente;
    QApplication app(argc, argv);
    const int vezes =
        argc > 1 ? std::clamp(QString::fromLatin1(argv[1]).toInt(), 50, 100000) : 1500;
    const int dias = argc > 2 ? std::clamp(QString::fromLatin1(argv[2]).toInt(), 1, 3650) : 365;

    test::EstacaoFixture f;
    if (!f.ok()) {
        std::fprintf(stderr, "no station database (ERP_TEMPLATE_DB and the cluster's "
                             "environment, as the tests have them)\n");
        return 1;
    }
    QSqlDatabase su = f.biblioteca().db();
    const auto mostrar = [&](const char* nome) {
        QSqlQuery q(su);
        q.exec(QStringLiteral("SHOW %1").arg(QLatin1String(nome)));
        q.next();
        return q.value(0).toString();
    };
    if (mostrar("fsync") != u"on" || mostrar("synchronous_commit") != u"on") {
        std::fprintf(stderr,
                     "the cluster runs without normal durability (fsync %s, "
                     "synchronous_commit %s): the figures would mean nothing\n",
                     qPrintable(mostrar("fsync")), qPrintable(mostrar("synchronous_commit")));
        return 1;
    }

    std::printf("plant: %d days of history, %d orders a day x %d weighings, %d carcasses a day\n",
                dias, kPlanta.linhas * kPlanta.ordensPorDia, kPlanta.pesagensPorOrdem,
                kPlanta.abatesPorDia);
    {
        QElapsedTimer t;
        t.start();
        bench::mestresProducao(su, kPlanta);
        bench::mestresAbate(su);
        exec(su, QStringLiteral("SET session_replication_role = replica"));
        for (int d = 0; d < dias; d += 30) {
            bench::historicoProducao(su, kPlanta, d, std::min(dias, d + 30));
            bench::historicoAbate(su, kPlanta, d, std::min(dias, d + 30));
        }
        exec(su, QStringLiteral("SET session_replication_role = origin"));
        exec(su, QStringLiteral("VACUUM ANALYZE"));
        std::printf("history written in %.0f s\n", double(t.elapsed()) / 1000);
    }

    // The station's scale items on a silent simulator: connected, sending nothing; the frames
    // are handed to the weight concern as the socket hands them.
    ScaleSimulator balanca;
    balanca.setRate(0);
    if (!balanca.listenTcp(QHostAddress::LocalHost, 0)) {
        std::fprintf(stderr, "no scale simulator\n");
        return 1;
    }
    f.exec("UPDATE zeran_pcp.parametro_balanca_item SET comunicacao = 'I', ip = '127.0.0.1',"
           " ip_porta = :P",
           {{"P", int(balanca.tcpPort())}});
    // An order large enough for every load of the bench.
    f.exec(
        "UPDATE zeran_pcp.ordem_producao SET quantidade = 100000000 WHERE id_ordem_producao = 1");
    f.exec("UPDATE zeran_rh.funcionario SET permitir_pesagem_desossa_aut = 1"
           " WHERE username = 'OPERADOR'");

    // The reader kinds' carcasses, boxes and quarters, cloned from the demo's carcass 3 and its
    // boxed forequarter (box 4), and an export order large enough for every load.
    const int carcacas = 2 * (vezes / 3 + 30) * 3 / 2 + 10;
    {
        const auto clonar = [&](const QString& tabela, const QString& onde,
                                const QString& mudancas) {
            exec(su, QStringLiteral("DROP TABLE IF EXISTS clone"));
            exec(su, QStringLiteral("CREATE TEMP TABLE clone AS SELECT T.*, g FROM %1 T"
                                    " CROSS JOIN generate_series(0, %2) g WHERE %3")
                         .arg(tabela, QString::number(carcacas - 1), onde));
            exec(su, QStringLiteral("UPDATE clone SET %1").arg(mudancas));
            exec(su, QStringLiteral("ALTER TABLE clone DROP COLUMN g"));
            exec(su, QStringLiteral("INSERT INTO %1 SELECT * FROM clone").arg(tabela));
        };
        const QString carcaca = QStringLiteral("%1 + g").arg(Bancada::kPrimeiraCarcaca);
        const QString registro = QStringLiteral("%1 + g").arg(Bancada::kPrimeiroRegistro);
        const QString caixa = QStringLiteral("3000000 + g");
        clonar(QStringLiteral("zeran_pec.carcaca_pesagem"),
               QStringLiteral("id_carcaca_pesagem = 3"),
               QStringLiteral("id_carcaca_pesagem = ") + carcaca);
        clonar(QStringLiteral("zeran_pec.registro_abate"),
               QStringLiteral("id_registro_abate = 1000000000003"),
               QStringLiteral("id_registro_abate = %1, id_carcaca_pesagem = %2,"
                              " sequencia_abate = 1000 + g,"
                              " numero_brinco = lpad((800000000 + g)::text, 15, '0')")
                   .arg(registro, carcaca));
        clonar(QStringLiteral("zeran_pec.historico_abertura_camara_item"),
               QStringLiteral("id_registro_abate = 1000000000003"),
               QStringLiteral("id_registro_abate = ") + registro);
        clonar(QStringLiteral("zeran_pcp.lote_entrada"), QStringLiteral("id_lote_entrada = 4"),
               QStringLiteral("id_lote_entrada = %1, numero_caixa = '9' || lpad(g::text, 7, '0')")
                   .arg(caixa));
        clonar(QStringLiteral("zeran_pcp.quarteio"), QStringLiteral("id_quarteio = 2"),
               QStringLiteral("id_quarteio = %1, id_lote_entrada = %1, id_registro_abate = %2,"
                              " id_carcaca_pesagem = %3")
                   .arg(caixa, registro, carcaca));
        exec(su, QStringLiteral("DROP TABLE clone"));
        exec(su, QStringLiteral("ANALYZE"));
    }
    f.exec(
        "UPDATE zeran_pcp.ordem_producao SET quantidade = 100000000 WHERE id_ordem_producao = 7");

    bench::FailOnPrompt respostas;
    Prompter* anterior = setPrompter(&respostas);
    f.recarregarContexto(test::OpcoesEstacao{}.origem);
    auto s = std::make_unique<EstacaoPesagem>(f.contexto);
    s->abertura.FormCreate();
    if (!s->abertura.FormShow()) {
        std::fprintf(stderr, "the station did not open\n");
        return 1;
    }
    Tela* t = &s->estado.tela;
    s->estado.setFormaEntrada(feBalanca);
    s->modos.cxRadioGroup1Click();
    t->Edit3.definirTexto(QStringLiteral("1001"));
    s->produtoLote.Edit3Exit();
    if (t->SpeedButton10.texto != u"F1-E&ncerrar")
        s->modos.FormKeyDown(Qt::Key_F1, Qt::NoModifier, QStringLiteral("Edit2"));
    if (t->SpeedButton10.texto != u"F1-E&ncerrar" || !s->estado.modo.Pesando) {
        std::fprintf(stderr, "the weighing did not open\n");
        return 1;
    }
    t->CheckBox1.mostrar(true);
    t->CheckBox1.marcado = true;
    for (int i = 0; i < 50 && !s->dispositivos.balancaConectada(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

    auto bancada = std::make_unique<Bancada>(f, *s);
    std::printf("\nfsync on, synchronous_commit on\n");
    const Amostras umaOn = bancada->medir(vezes, 1);
    imprimir("scale", umaOn, 1);
    explicar(*s);
    const Amostras tresOn = bancada->medir(vezes / 3, 3);
    imprimir("hook", tresOn, 3);

    Query::execDirect(f.nucleo.db(), QStringLiteral("SET synchronous_commit = off"));
    std::printf("\nsynchronous_commit off\n");
    const Amostras umaOff = bancada->medir(vezes / 2, 1);
    imprimir("scale", umaOff, 1);
    const Amostras tresOff = bancada->medir(vezes / 6, 3);
    imprimir("hook", tresOff, 3);
    Query::execDirect(f.nucleo.db(), QStringLiteral("SET synchronous_commit = on"));

    // The reader kinds, on a station opened on the export order with its forequarter product
    // (quartered automatically) in the reader-and-scale mode.
    bancada.reset();
    s.reset();
    OrigemContexto exportacao = test::OpcoesEstacao{}.origem;
    exportacao.idOrdem = 7;
    f.recarregarContexto(exportacao);
    s = std::make_unique<EstacaoPesagem>(f.contexto);
    s->abertura.FormCreate();
    if (!s->abertura.FormShow()) {
        std::fprintf(stderr, "the export order's station did not open\n");
        return 1;
    }
    t = &s->estado.tela;
    s->estado.setFormaEntrada(feLeitorBalanca);
    s->modos.cxRadioGroup1Click();
    t->Edit3.definirTexto(QStringLiteral("3003"));
    s->produtoLote.Edit3Exit();
    t->Panel_Etiqueta.mostrar(true);
    if (s->estado.formaEntrada() != feLeitorBalanca || t->Edit3.texto != u"3003") {
        std::fprintf(stderr, "the reader's weighing did not open\n");
        return 1;
    }
    bancada = std::make_unique<Bancada>(f, *s);
    int carcaca = 0;
    std::printf("\nreader and scale, fsync on, synchronous_commit on\n");
    const Amostras caixaOn = bancada->medirLeitor(vezes / 3, false, carcaca);
    imprimir("box read and consumed", caixaOn, 1);
    carcaca = 0;
    const Amostras quarteioOn = bancada->medirLeitor(vezes / 3, true, carcaca);
    imprimir("carcass piece quartered", quarteioOn, 1);
    Query::execDirect(f.nucleo.db(), QStringLiteral("SET synchronous_commit = off"));
    std::printf("\nreader and scale, synchronous_commit off\n");
    const Amostras caixaOff = bancada->medirLeitor(vezes / 6, false, carcaca);
    imprimir("box read and consumed", caixaOff, 1);
    const Amostras quarteioOff = bancada->medirLeitor(vezes / 6, true, carcaca);
    imprimir("carcass piece quartered", quarteioOff, 1);
    setPrompter(anterior);

    bool ok = true;
    for (const Amostras* x : {&umaOn, &tresOn, &caixaOn, &quarteioOn}) {
        const Figuras est = figuras(x->estacao), nua = figuras(x->nua);
        ok = ok && est.mediana / nua.mediana <= 2 && est.p99 / nua.p99 <= 2 && est.p99 < 50;
    }
    std::printf("\ngoals (durable; station / bare <= 2 at the median and p99, station p99 < 50 "
                "ms): %s\n",
                ok ? "met" : "MISSED");
    return 0;
}
