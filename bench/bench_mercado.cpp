// The destination-market check of a carcass piece and the recording of a weighed piece, on a
// plant with history.
//
// The check: every demand of two export markets on (slaughter date, pH, maturation,
// disqualifying anomalies, age, accepted origins with the Chile classification), a carcass piece
// whose box is read again and whose carcass is found by its box number, so every statement of the
// check runs and the piece passes. Median and p99 with a month of history and with a year; the
// check must stay flat as the slaughter history grows.
//
// The recording: the recording routine as the confirmation calls it, against the same rows
// written by the routine's statements sent one by one from the client, both in a transaction of
// their own, alternated piece by piece. Two pieces: one that consumes the box it was read from,
// and a quartered carcass piece (the quarter, its new box, the weighing, the box consumed).
//
//   bench/run-bench-mercado [checks per figure, default 500] [recordings per path, default 300]
//
// The database is a clone of the test template (ERP_TEMPLATE_DB, as the tests use it); the history
// is written into the clone.

#include "bench/benchcomum.h"
#include "bench/failonprompt.h"
#include "bench/historico.h"
#include "host/core/dialogs.h"
#include "host/core/sqlquery.h"
#include "host/core/transaction.h"
#include "production/estacao/leituraetiqueta_sql.h"
#include "production/estacao/mercadodestino.h"
#include "production/estacao/registropesagem.h"
#include "tests/production/estacao/estacaofixture.h"
#include "tests/support/testsupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace zeran;
using zeran::bench::exec;
using zeran::bench::median;

namespace {

// The carcass checked: its own lot of origin 7101, which both markets accept.
constexpr qlonglong kRegistro = 2900000001;
constexpr qlonglong kLote = 29000001;
constexpr qlonglong kCaixa = 2900000001;
// A number the history's quarter boxes use too, months apart.
const char* const kNumeroCaixa = "Q0000123";

const bench::Planta kPlanta;

// Two export markets with every demand, their sale orders on the demo order's planning table,
// the origins they accept (with the Chile classifications) and their disqualifying motives; the
// carcass with its record, lot, two chambers, an anomaly no market disqualifies, and the box of
// one of its quarters in stock.
void mercados(QSqlDatabase& db)
{
    exec(db, QStringLiteral(
                 "INSERT INTO zeran_pec.destino_abate (id_destino_abate, sigla, descricao, "
                 "mercado_interno, tipo_destino, data_abate, ph, tempo_maturacao, "
                 "quantidade_tempo, classificado_abate, imprime_etiqueta, "
                 "modelo_rastreabilidade, exigencia_cronologia, mes_minino_cronologia, "
                 "mes_maximo_cronologia, minimo_ph, limite_ph, minimo_ph_maturado, "
                 "limite_ph_maturado) VALUES "
                 "(7201, 'M1', 'MERCADO 1', 0, 'E', 1, 1, 1, 24, 1, 1, 'S', 1, 0, 30, 5.3, 6.2, "
                 "5.3, 6.0), "
                 "(7202, 'M2', 'MERCADO 2', 0, 'E', 1, 1, 1, 36, 1, 1, 'B', 1, 0, 36, 5.4, 6.0, "
                 "5.4, 5.9)"));
    exec(db, QStringLiteral("INSERT INTO zeran_ven.ordem_venda VALUES (7201, 7201), (7202, 7202)"));
    exec(db, QStringLiteral("UPDATE zeran_pcp.item_tabela_pcp SET id_ordem_venda = 7201 "
                            "WHERE id_tabela_pcp = 1"));
    exec(db, QStringLiteral("INSERT INTO zeran_pcp.item_tabela_pcp (id_item_tabela_pcp, "
                            "id_tabela_pcp, sequencial_produto, id_ordem_venda) "
                            "VALUES (7202, 1, 2, 7202)"));
    exec(db, QStringLiteral("INSERT INTO zeran_pec.destino_abate_procedencia (id_destino_abate, "
                            "id_destino_procedencia, permitir, exige_classificacao_chile, "
                            "classificacoes_permitidas) "
                            "SELECT m, 7100 + o, CASE WHEN o = 3 THEN 0 ELSE 1 END, 1, 'V;A;B' "
                            "FROM (VALUES (7201), (7202)) v(m), generate_series(1, 3) o"));
    exec(db, QStringLiteral("INSERT INTO zeran_pec.destino_abate_motivo VALUES "
                            "(7201, 'CONTUSAO', 1), (7202, 'ABSCESSO', 1), (7202, 'HEMATOMA', 0)"));

    exec(db, QStringLiteral("INSERT INTO zeran_pec.lote_abate (id_lote_abate, numero_lote, "
                            "sequencia, id_destino_abate) VALUES (%1, 901, 1, 7101)")
                 .arg(kLote));
    exec(db, QStringLiteral("INSERT INTO zeran_pec.carcaca_pesagem VALUES (%1, %2, 251.3, "
                            "current_date - 1)")
                 .arg(kRegistro)
                 .arg(kLote));
    exec(db, QStringLiteral("INSERT INTO zeran_pec.registro_abate (id_registro_abate, "
                            "id_carcaca_pesagem, id_lote_abate, data_abate, id_especie, "
                            "id_tipificacao, id_qualidade, resultado_classificacao, id_idade, "
                            "classificacao_chile_a, classificacao_chile_b, sequencia_abate, "
                            "numero_brinco, id_dia, cracha, codigo_empresa) VALUES "
                            "(%1, %1, %2, current_date - 1, 1, 1, 1, 'EX', 1, 'V', 'A', 17, "
                            "'076000000009001', 1, '0017', 1)")
                 .arg(kRegistro)
                 .arg(kLote));
    exec(db, QStringLiteral("INSERT INTO zeran_pec.historico_abertura_camara VALUES "
                            "(3900001, 7101, current_date + interval '18 h', "
                            "current_date - 1 + interval '6 h', 1), "
                            "(3900002, 7102, current_date + interval '12 h', "
                            "current_date + interval '6 h', 1)"));
    exec(db, QStringLiteral("INSERT INTO zeran_pec.historico_abertura_camara_item VALUES "
                            "(3900001, %1, 'EX', 5.6), (3900002, %1, 'EX', 5.7)")
                 .arg(kRegistro));
    exec(db, QStringLiteral("INSERT INTO zeran_pec.historico_anomalia (id_registro_abate, banda, "
                            "motivo_desclassificacao) VALUES (%1, 'B', 'HEMATOMA')")
                 .arg(kRegistro));
    exec(db, QStringLiteral("INSERT INTO zeran_pcp.lote_entrada (id_lote_entrada, numero_caixa, "
                            "data_producao, sequencial_produto, peso, codigo_almoxarifado, "
                            "cancelado, expedido, quarteio, desossa, origem, data_etiqueta) "
                            "VALUES (%1, '%2', current_date, 2, 61.2, 10, 0, 0, 1, 1, 'QA', "
                            "current_date)")
                 .arg(kCaixa)
                 .arg(QLatin1String(kNumeroCaixa)));
    exec(db, QStringLiteral("INSERT INTO zeran_pcp.quarteio (id_quarteio, id_lote_entrada, "
                            "id_registro_abate, tipo_peca, banda, id_carcaca_pesagem, origem) "
                            "VALUES (%1, %1, %2, 1, 1, %2, 'A')")
                 .arg(kCaixa)
                 .arg(kRegistro));
    // The order slaughtered the carcass's day.
    exec(db, QStringLiteral("UPDATE zeran_pcp.ordem_producao SET data_abate = current_date - 1 "
                            "WHERE id_ordem_producao = 1"));
}

// The station in scale mode, habilitated for the EU, about to check a piece of the box just read:
// the carcass is found again by the box number each time.
void prepararEstacao(test::EstacaoFixture& f)
{
    Estado& e = f.estado;
    QSqlRecord ordem;
    QSqlField id(QStringLiteral("id_ordem_producao"), QMetaType(QMetaType::LongLong));
    id.setValue(1);
    ordem.append(id);
    e.ordem.Q_OrdemProducao = {ordem};
    e.ordem.atual = 0;
    e.ordem.habilitadoUE = true;
    e.setFormaEntrada(feBalanca);
    e.leitura.numeroCaixaLida = QString::fromLatin1(kNumeroCaixa);
}

struct Percentis
{
    double mediana, p99;
    double statements = 0, msStatements = 0; // per check: count, and time inside the driver
    double prepares = 0;                     // per check: statements prepared on the server
};

Percentis percentis(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 99 / 100)]};
}

Percentis medirValidacao(test::EstacaoFixture& f, int vezes)
{
    std::vector<double> ms;
    MercadoDestino mercado(f.nucleo);
    StatementClock antes;
    for (int i = -20; i < vezes; ++i) { // the first ones warm the caches
        EstadoLeitura& l = f.estado.leitura;
        l.id_registro_abate = 0;
        l.id_carcaca_pesagem = 0;
        l.minimoMesesCronologia = l.maximoMesesCronologia = 0;
        QElapsedTimer t;
        t.start();
        const bool passou = mercado.validarMercadoDestino(QStringLiteral("1"));
        const double decorrido = double(t.nsecsElapsed()) / 1e6;
        if (!passou || l.id_registro_abate != kRegistro) {
            std::fprintf(stderr, "the check did not pass for the carcass (record %lld)\n",
                         l.id_registro_abate);
            std::exit(1);
        }
        if (i == -1)
            antes = statementClock();
        if (i >= 0)
            ms.push_back(decorrido);
    }
    Percentis p = percentis(ms);
    const StatementClock& depois = statementClock();
    p.statements = double(depois.statements - antes.statements) / vezes;
    p.msStatements = double(depois.nanoseconds - antes.nanoseconds) / 1e6 / vezes;
    p.prepares = double(depois.prepares - antes.prepares) / vezes;
    return p;
}

// ---------------------------------------------------------------- recording

// The routine's statements, each sent by the client, bound from the same record.
const char* const kInserePesagem = R"(INSERT INTO zeran_pec.pesagem_desossa
       (numero, peso, id_pesagem_desossa, id_ordem_producao, id_qualidade_carcaca,
        id_tipificacao_gado, id_especie_gado, usuario, sequencial_produto, id_parametro_lote,
        data_movimento, id_local_producao, forma_entrada, id_lote_entrada,
        id_endereco_almoxarifado, id_registro_abate, etiqueta_rastreabilidade, banda,
        tara_gancheira, tara_carretilha, tara_gancheira_produto, tara_carretilha_produto,
        nome_terminal, id_recipiente_industrial, peso_recipiente, qtde_vara, tara_total_vara,
        tara_balancim)
VALUES (:NUMERO, :PESO, :ID_PESAGEM_DESOSSA, :ID_ORDEM_PRODUCAO, :ID_QUALIDADE_CARCACA,
        :ID_TIPIFICACAO_GADO, :ID_ESPECIE_GADO, :USUARIO, :SEQUENCIAL_PRODUTO,
        :ID_PARAMETRO_LOTE, :DATA_MOVIMENTO, :ID_LOCAL_PRODUCAO, coalesce(:FORMA_ENTRADA, 'B'),
        :ID_LOTE_ENTRADA, :ID_ENDERECO_ALMOXARIFADO, :ID_REGISTRO_ABATE,
        :ETIQUETA_RASTREABILIDADE, :BANDA, coalesce(:TARA_GANCHEIRA, 0),
        coalesce(:TARA_CARRETILHA, 0), :TARA_GANCHEIRA_PRODUTO, :TARA_CARRETILHA_PRODUTO,
        :NOME_TERMINAL, :ID_RECIPIENTE_INDUSTRIAL, :PESO_RECIPIENTE, :QTDE_VARA,
        :TARA_TOTAL_VARA, :TARA_BALANCIM))";

const char* const kInsereQuarteio = R"(INSERT INTO zeran_pcp.quarteio
       (id_quarteio, codigo_almoxarifado, id_endereco_almoxarifado, sequencial_produto,
        id_registro_abate, banda, tipo_peca, id_carcaca_pesagem, data_movimentacao, peso, tara,
        usuario_criacao, id_linha_producao, forma_pesagem, origem, nome_terminal, id_tabela_pcp)
VALUES (:ID_QUARTEIO, :CODIGO_ALMOXARIFADO, :ID_ENDERECO_ALMOXARIFADO, :SEQUENCIAL_PRODUTO,
        :ID_REGISTRO_ABATE, :BANDA, :TIPO_PECA, :ID_CARCACA_PESAGEM, zeran.sysdate(), :PESO, :TARA,
        zeran.usuario(), :ID_LINHA_PRODUCAO, 'Q', 'D', :NOME_TERMINAL, :ID_TABELA_PCP_TENDAL))";

const char* const kInsereCaixa = R"(INSERT INTO zeran_pcp.lote_entrada
       (id_lote_entrada, numero_caixa, data_producao, data_impressa, sequencial_produto, peso,
        tipo_movimento, especie_movimento, data_validade, quantidade, tipo_embalagem, tara_total,
        tara_embalagem, tara_caixa, reimpressao, producao, reprocessamento, codigo_sif,
        codigo_almoxarifado, id_endereco_almoxarifado, quarteio, desossa, origem, liberado,
        data_etiqueta, nome_terminal, id_tabela_pcp)
VALUES (:ID_LOTE_ENTRADA, :NUMERO_CAIXA, zeran.sysdate()::date, zeran.sysdate()::date,
        :SEQUENCIAL_PRODUTO, :PESO, :TIPO_MOVIMENTO, :ESPECIE_MOVIMENTO, :DATA_VALIDADE, 1, 1,
        :TARA_TOTAL, :TARA_EMBALAGEM, :TARA_CAIXA, 0, 1, 0, :CODIGO_SIF, :CODIGO_ALMOXARIFADO,
        :ID_ENDERECO_ALMOXARIFADO, 1, 1, 'QA', 0, zeran.sysdate(), :NOME_TERMINAL,
        :ID_TABELA_PCP_TENDAL))";

const char* const kLigaQuarteio =
    "UPDATE zeran_pcp.quarteio SET id_lote_entrada = :ID_LOTE_ENTRADA WHERE id_quarteio = "
    ":ID_QUARTEIO";
const char* const kQuarteioAutomatico =
    "SELECT pkg_quarteio.gerar_quarteio_automatico(:ID_REGISTRO_ABATE, :BANDA, :ID_QUARTEIO, "
    ":SEQUENCIAL_PRODUTO)";
const char* const kLiga = "SELECT pkg_rpl.enable_replication_mode(), "
                          "pkg_lote_entrada.set_setando_expedido_cancelado(1)";
const char* const kCancelaCaixa =
    "UPDATE zeran_pcp.lote_entrada SET data_cancelamento = zeran.sysdate()::date, "
    "usuario_cancelamento = zeran.usuario(), cancelado = 1 WHERE id_lote_entrada = "
    ":ID_LOTE_ENTRADA";
const char* const kDesliga = "SELECT pkg_rpl.disable_replication_mode(), "
                             "pkg_lote_entrada.set_setando_expedido_cancelado(0)";

template <typename T> QVariant v(const std::optional<T>& o)
{
    return o ? QVariant::fromValue(*o) : QVariant();
}

// Kept for the session, as the routine's call is: the two ways differ only in round trips.
void enviar(const QSqlDatabase& db, const char* sql, const QVariantMap& valores = {})
{
    Query q(db, QString::fromLatin1(sql), Query::Reused);
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        q.bind(it.key(), it.value());
    q.exec();
}

void comandos(const QSqlDatabase& db, const PesagemGravar& p)
{
    if (p.INSERE_QUARTEIO == 1) {
        enviar(db, kInsereQuarteio,
               {{"ID_QUARTEIO", v(p.id_quarteio)},
                {"CODIGO_ALMOXARIFADO", v(p.codigo_almoxarifado)},
                {"ID_ENDERECO_ALMOXARIFADO", v(p.ID_ENDERECO_ALMOXARIFADO)},
                {"SEQUENCIAL_PRODUTO", v(p.SEQUENCIAL_PRODUTO)},
                {"ID_REGISTRO_ABATE", v(p.ID_REGISTRO_ABATE)},
                {"BANDA", v(p.BANDA)},
                {"TIPO_PECA", v(p.tipo_peca)},
                {"ID_CARCACA_PESAGEM", v(p.id_carcaca_pesagem)},
                {"PESO", v(p.PESO)},
                {"TARA", v(p.tara)},
                {"ID_LINHA_PRODUCAO", v(p.id_linha_producao)},
                {"NOME_TERMINAL", v(p.NOME_TERMINAL)},
                {"ID_TABELA_PCP_TENDAL", v(p.id_tabela_pcp_tendal)}});
        enviar(db, kInsereCaixa,
               {{"ID_LOTE_ENTRADA", v(p.ID_LOTE_ENTRADA)},
                {"NUMERO_CAIXA", v(p.numero_caixa)},
                {"SEQUENCIAL_PRODUTO", v(p.SEQUENCIAL_PRODUTO)},
                {"PESO", v(p.PESO)},
                {"TIPO_MOVIMENTO", v(p.tipo_movimento)},
                {"ESPECIE_MOVIMENTO", v(p.especie_movimento)},
                {"DATA_VALIDADE", v(p.data_validade)},
                {"TARA_TOTAL", v(p.tara_total)},
                {"TARA_EMBALAGEM", v(p.tara_embalagem)},
                {"TARA_CAIXA", v(p.tara_caixa)},
                {"CODIGO_SIF", v(p.codigo_sif)},
                {"CODIGO_ALMOXARIFADO", v(p.codigo_almoxarifado)},
                {"ID_ENDERECO_ALMOXARIFADO", v(p.ID_ENDERECO_ALMOXARIFADO)},
                {"NOME_TERMINAL", v(p.NOME_TERMINAL)},
                {"ID_TABELA_PCP_TENDAL", v(p.id_tabela_pcp_tendal)}});
        enviar(db, kLigaQuarteio,
               {{"ID_LOTE_ENTRADA", v(p.ID_LOTE_ENTRADA)}, {"ID_QUARTEIO", v(p.id_quarteio)}});
        enviar(db, kQuarteioAutomatico,
               {{"ID_REGISTRO_ABATE", v(p.ID_REGISTRO_ABATE)},
                {"BANDA", v(p.BANDA)},
                {"ID_QUARTEIO", v(p.id_quarteio)},
                {"SEQUENCIAL_PRODUTO", v(p.SEQUENCIAL_PRODUTO)}});
    }
    enviar(db, kInserePesagem,
           {{"NUMERO", v(p.NUMERO)},
            {"PESO", v(p.PESO)},
            {"ID_PESAGEM_DESOSSA", v(p.ID_PESAGEM_DESOSSA)},
            {"ID_ORDEM_PRODUCAO", v(p.ID_ORDEM_PRODUCAO)},
            {"ID_QUALIDADE_CARCACA", v(p.ID_QUALIDADE_CARCACA)},
            {"ID_TIPIFICACAO_GADO", v(p.ID_TIPIFICACAO_GADO)},
            {"ID_ESPECIE_GADO", v(p.ID_ESPECIE_GADO)},
            {"USUARIO", v(p.USUARIO)},
            {"SEQUENCIAL_PRODUTO", v(p.SEQUENCIAL_PRODUTO)},
            {"ID_PARAMETRO_LOTE", v(p.ID_PARAMETRO_LOTE)},
            {"DATA_MOVIMENTO", v(p.DATA_MOVIMENTO)},
            {"ID_LOCAL_PRODUCAO", v(p.ID_LOCAL_PRODUCAO)},
            {"FORMA_ENTRADA", v(p.FORMA_ENTRADA)},
            {"ID_LOTE_ENTRADA", v(p.ID_LOTE_ENTRADA)},
            {"ID_ENDERECO_ALMOXARIFADO", v(p.ID_ENDERECO_ALMOXARIFADO)},
            {"ID_REGISTRO_ABATE", v(p.ID_REGISTRO_ABATE)},
            {"ETIQUETA_RASTREABILIDADE", v(p.ETIQUETA_RASTREABILIDADE)},
            {"BANDA", v(p.BANDA)},
            {"TARA_GANCHEIRA", v(p.TARA_GANCHEIRA)},
            {"TARA_CARRETILHA", v(p.TARA_CARRETILHA)},
            {"TARA_GANCHEIRA_PRODUTO", v(p.TARA_GANCHEIRA_PRODUTO)},
            {"TARA_CARRETILHA_PRODUTO", v(p.TARA_CARRETILHA_PRODUTO)},
            {"NOME_TERMINAL", v(p.NOME_TERMINAL)},
            {"ID_RECIPIENTE_INDUSTRIAL", v(p.ID_RECIPIENTE_INDUSTRIAL)},
            {"PESO_RECIPIENTE", v(p.PESO_RECIPIENTE)},
            {"QTDE_VARA", v(p.QTDE_VARA)},
            {"TARA_TOTAL_VARA", v(p.TARA_TOTAL_VARA)},
            {"TARA_BALANCIM", v(p.TARA_BALANCIM)}});
    // The consumed box's cancellation posts no stock (the weighing's movements do).
    enviar(db, kLiga);
    enviar(db, kCancelaCaixa, {{"ID_LOTE_ENTRADA", v(p.ID_LOTE_ENTRADA)}});
    enviar(db, kDesliga);
}

// Piece i of a run: weighing ids, boxes and quarters of its own (even: the routine, odd: the
// statements).
PesagemGravar peca(qlonglong base, int i, bool quarteio)
{
    PesagemGravar p;
    p.NUMERO = 9000 + i;
    p.PESO = 12.5 + (i % 10) / 10.0;
    p.ID_PESAGEM_DESOSSA = base + i;
    p.ID_ORDEM_PRODUCAO = 1;
    p.SEQUENCIAL_PRODUTO = 2;
    p.USUARIO = QStringLiteral("OPERADOR");
    p.DATA_MOVIMENTO = QDateTime::currentDateTime();
    p.ID_LOCAL_PRODUCAO = 1;
    p.FORMA_ENTRADA = QStringLiteral("L");
    p.ID_LOTE_ENTRADA = base + i;
    p.ID_ENDERECO_ALMOXARIFADO = 100;
    // Yesterday's carcasses, a few quarters each as on the floor (the carcass checked keeps its
    // one quarter).
    const qlonglong carcaca = 2000001000 + i % kPlanta.abatesPorDia;
    p.ID_REGISTRO_ABATE = carcaca;
    p.ETIQUETA_RASTREABILIDADE = QStringLiteral("ETQ%1").arg(i);
    p.BANDA = 1 + i % 2;
    p.TARA_GANCHEIRA = 1.2;
    p.NOME_TERMINAL = QStringLiteral("ESTACAO01");
    if (quarteio) {
        p.INSERE_QUARTEIO = 1;
        p.id_quarteio = base + i;
        p.codigo_almoxarifado = 10;
        p.tipo_peca = 1 + i % 3;
        p.id_carcaca_pesagem = carcaca;
        p.tara = -1.2;
        p.id_linha_producao = 1;
        p.numero_caixa = QStringLiteral("Q%1").arg(base + i);
        p.tipo_movimento = 1;
        p.especie_movimento = QStringLiteral("PRD");
        p.data_validade = QDate::currentDate().addDays(90);
        p.tara_total = 0.8;
        p.tara_embalagem = 0.3;
        p.tara_caixa = 0.5;
        p.codigo_sif = QStringLiteral("123");
    }
    return p;
}

// Boxes in stock for the pieces that consume one.
void caixas(QSqlDatabase& su, qlonglong base, int n)
{
    exec(su, QStringLiteral("INSERT INTO zeran_pcp.lote_entrada (id_lote_entrada, numero_caixa, "
                            "data_producao, sequencial_produto, peso, codigo_almoxarifado, "
                            "cancelado, expedido, data_etiqueta) "
                            "SELECT %1 + i, 'C' || (%1 + i), current_date, 2, 13, 10, 0, 0, "
                            "current_date FROM generate_series(0, %2) i")
                 .arg(base)
                 .arg(n - 1));
}

struct Gravacao
{
    double rotina, comandos;
};

Gravacao medirGravacao(test::EstacaoFixture& f, QSqlDatabase& su, qlonglong base, int vezes,
                       bool quarteio)
{
    if (!quarteio)
        caixas(su, base, 2 * vezes + 40);
    const QSqlDatabase db = f.nucleo.db();
    RegistroPesagem registro(f.nucleo);
    std::vector<double> rotina, plain;
    for (int i = -20; i < 2 * vezes; i += 2) { // the first ones warm the caches
        const int k = i + 20;
        for (int lado = 0; lado < 2; ++lado) {
            const PesagemGravar p = peca(base, k + lado, quarteio);
            QElapsedTimer t;
            t.start();
            Transaction tr(db);
            if (lado == 0)
                registro.PrincipalGrava(p);
            else
                comandos(db, p);
            tr.commit();
            const double ms = double(t.nsecsElapsed()) / 1e6;
            if (i >= 0)
                (lado == 0 ? rotina : plain).push_back(ms);
        }
    }
    // Both ways wrote the same rows: the weighings, their movements, the boxes cancelled.
    const auto contar = [&](const QString& sql) {
        QSqlQuery q(su);
        q.exec(sql.arg(base).arg(base + 2 * vezes + 40));
        q.next();
        return q.value(0).toLongLong();
    };
    const qlonglong pesagens = contar(QStringLiteral(
        "SELECT count(*) FROM zeran_pec.pesagem_desossa WHERE id_pesagem_desossa BETWEEN %1 AND %2 "
        "AND sq_conta_corrente_entrada IS NOT NULL"));
    const qlonglong canceladas = contar(QStringLiteral(
        "SELECT count(*) FROM zeran_pcp.lote_entrada WHERE id_lote_entrada BETWEEN %1 AND %2 "
        "AND cancelado = 1 AND usuario_cancelamento = 'OPERADOR'"));
    if (pesagens != 2 * vezes + 20 || canceladas != pesagens) {
        std::fprintf(stderr,
                     "the two ways did not write the same rows (%lld weighings, %lld boxes "
                     "cancelled)\n",
                     pesagens, canceladas);
        std::exit(1);
    }
    return {median(rotina), median(plain)};
}

// ---------------------------------------------------------------- plans

// A statement's text with its named parameters replaced by literals, as the server plans a
// custom plan (a kept statement's first runs, before the server may settle on a generic plan).
QString comLiterais(const char* sql, const QVariantMap& valores)
{
    static const QRegularExpression parametro(QStringLiteral("(?<!:):([A-Za-z_][A-Za-z0-9_]*)"));
    QString texto = QString::fromUtf8(sql);
    QString saida;
    qsizetype ultimo = 0;
    auto it = parametro.globalMatch(texto);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        saida += texto.mid(ultimo, m.capturedStart() - ultimo);
        const QVariant v = valores.value(m.captured(1).toLower());
        saida += v.isNull() ? QStringLiteral("NULL")
                            : QStringLiteral("'%1'").arg(
                                  v.toString().replace(QStringLiteral("'"), QStringLiteral("''")));
        ultimo = m.capturedEnd();
    }
    return saida + texto.mid(ultimo);
}

// Each statement of the check (and the routines' inner statements, with their numeric
// parameters) explained on the superuser's connection: its time and every table read whole. The
// whole plans go to the file named by ZERAN_BENCH_PLANOS, when set.
void planos(QSqlDatabase& su, const char* titulo)
{
    const QVariantMap valores = {
        {"id_ordem_producao", 1},
        {"codigo_empresa", 1},
        {"numero_caixa", QString::fromLatin1(kNumeroCaixa)},
        {"id_lote_entrada", kCaixa},
        {"id_carcaca_pesagem", kRegistro},
        {"id_registro_abate", kRegistro},
        {"banda", "A"},
        {"id_lote_abate", kLote},
        {"id_destino_procedencia", 7101},
        {"id_destino_abate", 7201},
        {"classificacao", "V"},
    };
    // The bodies of the routines the check and the recording call: numeric parameters, cast to the
    // keys' type.
    static const char* const kDesclassificaCorpo = R"(SELECT min(d.sigla || ' - ' || d.descricao)
  FROM zeran_pcp.ordem_producao op
  JOIN zeran_pcp.item_tabela_pcp it ON it.id_tabela_pcp = op.id_tabela_pcp
  JOIN zeran_ven.ordem_venda ov ON ov.id_ordem_venda = it.id_ordem_venda
  JOIN zeran_pec.destino_abate d ON d.id_destino_abate = ov.id_destino_abate
  JOIN zeran_pec.destino_abate_motivo dm ON dm.id_destino_abate = d.id_destino_abate
                                        AND dm.desclassifica = 1
 WHERE op.id_ordem_producao = :id_ordem_producao::numeric::bigint
   AND EXISTS (SELECT 1
                 FROM zeran_pec.registro_abate r
                 JOIN zeran_pec.historico_anomalia a ON a.id_registro_abate = r.id_registro_abate
                WHERE r.id_lote_abate = :id_lote_abate::numeric::bigint
                  AND a.motivo_desclassificacao = dm.motivo_desclassificacao))";
    static const char* const kRegistroExiste =
        "SELECT 1 FROM zeran_pec.registro_abate WHERE id_registro_abate = "
        ":id_registro_abate::numeric::bigint";
    static const char* const kPecasCorpo =
        R"(SELECT max(CASE WHEN banda = 1 AND tipo_peca = 1 THEN 1 ELSE 0 END)
  FROM zeran_pcp.quarteio
 WHERE id_registro_abate = :id_registro_abate::numeric::bigint AND data_estorno IS NULL)";
    static const char* const kQuarteioCorpo = "SELECT origem FROM zeran_pcp.quarteio WHERE "
                                              "id_quarteio = :id_lote_entrada::numeric::bigint";
    namespace sql = mercadodestino::sql;
    const std::vector<std::pair<const char*, const char*>> comandos = {
        {"Q_VerificaDestino", sql::Q_VerificaDestino},
        {"Q_LoteEntrada", leituraetiqueta::sql::Q_LoteEntrada},
        {"CarcacaPorCaixa", sql::CarcacaPorCaixa},
        {"Q_RegistroAbate", sql::Q_RegistroAbate},
        {"DesclassificaLote", sql::DesclassificaLote},
        {"  its body", kDesclassificaCorpo},
        {"ProcedenciasPermitidas", sql::ProcedenciasPermitidas},
        {"Q_ClassificacaoChile", sql::Q_ClassificacaoChile},
        {"Q_VerificaPH", sql::Q_VerificaPH},
        {"Q_VerificaDesclassificacao", sql::Q_VerificaDesclassificacao},
        {"quartering: record exists", kRegistroExiste},
        {"quartering: piece flags", kPecasCorpo},
        {"quartering: the quarter", kQuarteioCorpo},
    };
    QFile arquivo(qEnvironmentVariable("ZERAN_BENCH_PLANOS"));
    const bool gravar = !arquivo.fileName().isEmpty() && arquivo.open(QIODevice::Append);
    QTextStream saida(&arquivo);
    if (gravar)
        saida << "==== " << titulo << "\n";
    std::printf("\nplans with %s of history (planning, execution; tables read whole)\n", titulo);
    static const QRegularExpression seq(QStringLiteral("Seq Scan on (\\S+)"));
    static const QRegularExpression tempo(QStringLiteral("Execution Time: ([0-9.]+) ms"));
    static const QRegularExpression planejamento(QStringLiteral("Planning Time: ([0-9.]+) ms"));
    for (const auto& [nome, texto] : comandos) {
        QSqlQuery q(su);
        if (!q.exec(QStringLiteral("EXPLAIN (ANALYZE, COSTS OFF) ") +
                    comLiterais(texto, valores))) {
            std::printf("  %-28s failed: %s\n", nome, qPrintable(q.lastError().text()));
            continue;
        }
        QStringList inteiras;
        QString ms, plano;
        if (gravar)
            saida << "-- " << nome << "\n";
        while (q.next()) {
            const QString linha = q.value(0).toString();
            if (gravar)
                saida << linha << "\n";
            if (const auto m = seq.match(linha); m.hasMatch() && !inteiras.contains(m.captured(1)))
                inteiras << m.captured(1);
            if (const auto m = tempo.match(linha); m.hasMatch())
                ms = m.captured(1);
            if (const auto m = planejamento.match(linha); m.hasMatch())
                plano = m.captured(1);
        }
        std::printf("  %-28s %8s ms %8s ms  %s\n", nome, qPrintable(plano), qPrintable(ms),
                    inteiras.isEmpty() ? "-" : qPrintable(inteiras.join(QStringLiteral(", "))));
    }
}

// With ZERAN_BENCH_PAUSA naming a file, the bench stops after each history's check, with the
// station's session and its kept statements alive, names its database and goes on once the file
// is removed: a psql session can compare the statements' plans on the same rows meanwhile.
void pausa(const QSqlDatabase& db, const char* titulo)
{
    const QString caminho = qEnvironmentVariable("ZERAN_BENCH_PAUSA");
    if (caminho.isEmpty())
        return;
    QFile marca(caminho);
    if (!marca.open(QIODevice::WriteOnly))
        return;
    marca.close();
    std::printf("paused with %s of history: database %s; remove %s to go on\n", titulo,
                qPrintable(db.databaseName()), qPrintable(caminho));
    while (QFile::exists(caminho))
        QThread::sleep(1);
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // figures as they come: the run is long
    test::TestEnvironment ambiente;
    QApplication app(argc, argv);
    const int validacoes =
        argc > 1 ? std::clamp(QString::fromLatin1(argv[1]).toInt(), 100, 100000) : 500;
    const int gravacoes =
        argc > 2 ? std::clamp(QString::fromLatin1(argv[2]).toInt(), 20, 10000) : 300;

    test::EstacaoFixture f;
    if (!f.ok()) {
        std::fprintf(stderr, "no station database (ERP_TEMPLATE_DB and the cluster's "
                             "environment, as the tests have them)\n");
        return 1;
    }
    QSqlDatabase su = f.biblioteca().db();
    bench::mestresProducao(su, kPlanta);
    bench::mestresAbate(su);
    mercados(su);
    f.recarregarContexto(
        {.idLinha = 1, .data = {}, .idProcesso = 0, .situacoes = {}, .idOrdem = 1});
    prepararEstacao(f);
    bench::FailOnPrompt respostas;
    Prompter* anterior = setPrompter(&respostas);

    std::printf("plant: %d carcasses a day (lots of %d, %d chamber openings with pH, an anomaly "
                "in %d, %d quartered boxes each, %d traced reception items), %d orders a day x %d "
                "weighings\n",
                kPlanta.abatesPorDia, kPlanta.carcacasPorLote, kPlanta.camarasPorDia,
                kPlanta.anomaliaACada, kPlanta.quartosPorCarcaca, kPlanta.recebidosPorDia,
                kPlanta.linhas * kPlanta.ordensPorDia, kPlanta.pesagensPorOrdem);
    std::fflush(stdout);

    const auto historia = [&](int de, int ate) {
        // Generating history is not what is measured: the triggers stay out of it.
        exec(su, QStringLiteral("SET session_replication_role = replica"));
        bench::historicoProducao(su, kPlanta, de, ate);
        bench::historicoAbate(su, kPlanta, de, ate);
        exec(su, QStringLiteral("SET session_replication_role = origin"));
        // As a plant's autovacuum has long left its history: counted, and its pages all-visible.
        // Freshly written, it may otherwise be vacuumed while the checks are timed.
        exec(su, QStringLiteral("VACUUM ANALYZE"));
    };

    historia(0, 30);
    planos(su, "a month");
    const Percentis mes = medirValidacao(f, validacoes);
    pausa(su, "a month");
    const Gravacao mesCaixa = medirGravacao(f, su, 3000000000, gravacoes, false);
    const Gravacao mesQuarteio = medirGravacao(f, su, 3100000000, gravacoes, true);
    std::printf("\nmonth: check %.2f ms median, %.2f ms p99; recording box %.2f / %.2f ms, "
                "quartering %.2f / %.2f ms\n",
                mes.mediana, mes.p99, mesCaixa.rotina, mesCaixa.comandos, mesQuarteio.rotina,
                mesQuarteio.comandos);
    historia(30, 365);
    planos(su, "a year");
    const Percentis ano = medirValidacao(f, validacoes);
    pausa(su, "a year");
    const Gravacao anoCaixa = medirGravacao(f, su, 3200000000, gravacoes, false);
    const Gravacao anoQuarteio = medirGravacao(f, su, 3300000000, gravacoes, true);
    setPrompter(anterior);

    std::printf("\nvalidarMercadoDestino, every demand on (%d checks)\n", validacoes);
    std::printf("  %-8s %10s %10s %22s %9s\n", "history", "median", "p99", "statements (mean time)",
                "prepared");
    for (const auto& [nome, p] : {std::pair{"month", mes}, std::pair{"year", ano}})
        std::printf("  %-8s %7.2f ms %7.2f ms %10.1f (%6.2f ms) %9.2f\n", nome, p.mediana, p.p99,
                    p.statements, p.msStatements, p.prepares);
    std::printf("  year / month: %.2f (median), %.2f (p99)\n", ano.mediana / mes.mediana,
                ano.p99 / mes.p99);

    std::printf("\nrecording a piece, one transaction each (%d per way, medians)\n", gravacoes);
    std::printf("  %-30s %10s %10s %8s\n", "", "routine", "statements", "ratio");
    const auto linha = [](const char* nome, const Gravacao& g) {
        std::printf("  %-30s %7.2f ms %7.2f ms %8.2f\n", nome, g.rotina, g.comandos,
                    g.rotina / g.comandos);
    };
    linha("box consumed, month", mesCaixa);
    linha("box consumed, year", anoCaixa);
    linha("new quartering, month", mesQuarteio);
    linha("new quartering, year", anoQuarteio);
    return 0;
}
