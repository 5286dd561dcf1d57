/*
 * Reads what the production list needs: the lines the user may work on, a company's default line,
 * its parameters, a line's processes and the station's scale parameters. It searches a line's
 * orders for a day through a FiltroOrdens that filtroOrdens builds and pesquisarOrdens binds. It
 * also closes an order by hand, writing a log row in the same transaction, reads a planning
 * table's situation and deactivates its production entry. Each function opens its own Query on the
 * given connection; the writing ones commit their Transaction only at the end.
 */
#include "production/ordens.h"

#include "host/core/sqlquery.h"
#include "host/core/transaction.h"
#include "host/session/dbhelpers.h"

#include <QDateTime>

namespace zeran {

namespace lista::sql {

const QString Q_Linha = QStringLiteral(R"(SELECT L.id_linha_producao, L.codigo_empresa, L.descricao,
       L.codigo_almoxarifado_producao, L.id_endereco_almoxarifado, L.forma_entrada_padrao,
       L.codigo_fabrica, L.utiliza_retorno_materia_prima, L.tp_mov_entrada_retorno_des,
       L.possui_etapas_producao, L.localiza_op_said_prod_codbarra,
       L.id_layout_etq_entrada_desossa, L.gera_materia_prima_produto,
       L.exibir_qntd_prog_ent_prod, L.permitir_subst_mp_ent_prod, L.tipo_processo,
       L.bloqueia_materia_prima_vencida,
       TM.especie_relacionada,
       LE.descricao AS descricao_etiqueta, LE.ativo AS etiqueta_ativa
  FROM zeran_pcp.linha_producao L
  JOIN zeran_fis.empresa E ON E.codigo_empresa = L.codigo_empresa
  LEFT JOIN zeran_mat.tipo_movimentacao TM
         ON TM.codigo_tipo_movimentacao = L.tp_mov_entrada_retorno_des
  LEFT JOIN zeran_ven.layout_exp LE ON LE.id_layout_exp = L.id_layout_etq_entrada_desossa
 WHERE zeran.permissao_empresa(E.codigo_empresa) = 1
   AND L.tipo_processo IN ('D', 'T', 'I', 'M')
   AND L.ativa = 1
   AND EXISTS (SELECT 1 FROM zeran_pcp.usuario_linha_producao U
                WHERE U.id_linha_producao = L.id_linha_producao
                  AND U.usuario = trim(zeran.usuario()))
   AND (:VERSAO_CONTROLE_ESTOQUE::integer = 1
        OR (:VERSAO_CONTROLE_ESTOQUE::integer = 2 AND coalesce(L.forma_entrada_padrao, ' ') <> 'M'))
 ORDER BY L.descricao)");

// The company's lines of type 'D', lowest id first; unlike Q_Linha it does not ask whether the
// line is active or assigned to the user.
const QString Q_LinhaPadrao = QStringLiteral(R"(SELECT id_linha_producao
  FROM zeran_pcp.linha_producao
 WHERE zeran.permissao_empresa(codigo_empresa) = 1
   AND codigo_empresa = :codigo_empresa
   AND tipo_processo = 'D'
 ORDER BY id_linha_producao)");

const QString Q_Parametros = QStringLiteral(R"(SELECT /*PRG# 4814*/ controla_producao_terminal,
       reclas_produtos_entr_desossa, localiza_materia_prima_desossa, utiliza_controle_paradas
  FROM zeran_pcp.parametros
 WHERE codigo_empresa = :codigo_empresa)");

// A line's processes in step order; an entry or exit weighing of 'A' reads as "Automática", and
// any other value, null included, reads as "Manual".
const QString Q_Processo =
    QStringLiteral(R"(SELECT LP.id_linha_producao_processo, LP.id_linha_producao,
       LP.id_processo, P.descricao AS descricao_processo, LP.sequencia,
       LP.pesagem_entrada,
       CASE WHEN LP.pesagem_entrada = 'A' THEN 'Automática' ELSE 'Manual' END AS descricao_entrada,
       LP.pesagem_saida,
       CASE WHEN LP.pesagem_saida = 'A' THEN 'Automática' ELSE 'Manual' END AS descricao_saida,
       LP.agrupar, LP.imprimir_etiqueta
  FROM zeran_pcp.processo P
  JOIN zeran_pcp.linha_producao_processo LP ON LP.id_processo = P.id_processo
 WHERE LP.id_linha_producao = :ID_LINHA_PRODUCAO
 ORDER BY LP.sequencia)");

// The station's scale parameter with its default item. The left joins keep a parameter that has no
// item, which then gets id_parametro_balanca_item 0 and rotina 'F'. Items whose padrao is null
// count as default, and items with any other padrao than 1 are dropped. Ordering by item id makes
// the first row the lowest default item.
const QString Q_Parametro_Balanca = QStringLiteral(R"(SELECT P.*, B.nome_modelo_balanca,
       coalesce(B.rotina, 'F') AS rotina,
       coalesce(I.id_parametro_balanca_item, 0) AS id_parametro_balanca_item
  FROM zeran_pcp.parametro_balanca P
  LEFT JOIN zeran_pcp.parametro_balanca_item I
         ON I.id_parametro_balanca = P.id_parametro_balanca
  LEFT JOIN zeran_pcp.balanca B ON B.id_balanca = I.id_balanca
 WHERE coalesce(I.padrao, 1) = 1
   AND P.codigo_empresa = :CODIGO_EMPRESA
   AND P.estacao = :ESTACAO
 ORDER BY I.id_parametro_balanca_item)");

// One row per order (inner), the two derived situations (middle), the situation filter (outer).
// Quantities: kilograms for orders counted in KG, otherwise one per weighing.
const QString Q_PesagemDesossa = QStringLiteral(R"(SELECT /*PRG #4814*/ Y.* FROM (
SELECT X.*,
       CASE WHEN X.d_situacao_tabela_pcp = 'Iniciada'
                 AND X.situacao_historico NOT IN ('A', 'E') THEN 'Programada'
            ELSE X.d_situacao_tabela_pcp END AS situacao_tabela_pcp,
       CASE WHEN X.d_situacao_tabela_pcp = 'Programada'
                 AND X.situacao_historico NOT IN ('A', 'E', 'S') THEN 'Programada'
            WHEN X.situacao_historico IN ('A', 'E') THEN 'Ativa'
            WHEN X.situacao_historico NOT IN ('A', 'E') THEN 'Desativada'
            ELSE X.d_situacao_tabela_pcp END AS situacao_op
  FROM (
SELECT sum(CASE WHEN coalesce(ORDP.codigo_unidade_medida, 'UN') = 'KG' THEN coalesce(PESD.peso, 0)
                WHEN PESD.id_pesagem_desossa IS NULL THEN 0
                ELSE 1 END) AS pesadas,
       :ID_LOCAL_PRODUCAO::bigint AS id_local_producao,
       CASE WHEN P.producao_por_local = 1 THEN
                (SELECT LP.id_local_producao || ' - ' || LP.descricao
                   FROM zeran_pcp.local_producao LP
                  WHERE LP.id_local_producao = :ID_LOCAL_PRODUCAO::bigint)
            ELSE PROC.descricao END AS descricao_local,
       ORDP.id_ordem_producao, ORDP.id_procedencia, ORDP.codigo_empresa, ORDP.data,
       ORDP.data_abate, ORDP.quantidade, ORDP.situacao, ORDP.placa, ORDP.codigo_unidade_medida,
       ORDP.observacao AS observacao_ordem_producao, ORDP.id_tabela_pcp,
       PROC.descricao AS descricao_procedencia,
       substr(pkg_historico_horas_tabela_pcp.situacao_tabela_pcp(ORDP.id_tabela_pcp), 1, 30)
           AS d_situacao_tabela_pcp,
       substr(pkg_historico_horas_tabela_pcp.situacao_historico(ORDP.id_tabela_pcp), 1, 1)
           AS situacao_historico,
       T.id_familia, F.descricao AS desc_familia, T.descricao AS descricao_tabela_pcp,
       TP.operacao,
       (SELECT count(*) FROM zeran_pcp.item_tabela_pcp ITP
         WHERE ITP.id_tabela_pcp = TP.id_tabela_pcp AND ITP.id_ordem_venda IS NOT NULL)
           AS op_exportacao,
       PR.codigo_produto, PR.descricao AS descricao_produto,
       PL.numero_lote, PL.descricao AS descricao_lote, PL.id_parametro_lote,
       T.origem, NULL::text AS lote_abate, PR.forma_movimentacao, TP.lote_abate_etiqueta,
       concat(T.id_tabela_pcp, ' - ', T.descricao) AS desc_quebra,
       T.prioridade
  FROM zeran_pcp.ordem_producao ORDP
  JOIN zeran_pcp.procedencia PROC ON PROC.id_procedencia = ORDP.id_procedencia
  LEFT JOIN zeran_pcp.tabela_pcp T ON T.id_tabela_pcp = ORDP.id_tabela_pcp
  JOIN zeran_pcp.tabela_pcp TP ON TP.id_tabela_pcp = ORDP.id_tabela_pcp
  LEFT JOIN zeran_pcp.familia F ON F.id_familia = T.id_familia
  LEFT JOIN zeran_pcp.parametros P ON P.codigo_empresa = ORDP.codigo_empresa
  LEFT JOIN zeran_ven.produto PR ON PR.sequencial_produto = ORDP.sequencial_produto
  JOIN zeran_pcp.linha_producao L ON L.id_linha_producao = TP.id_linha_producao
  LEFT JOIN zeran_pcp.parametro_lote PL ON PL.id_parametro_lote = ORDP.id_parametro_lote
  LEFT JOIN zeran_pec.lote_abate LA ON LA.id_lote_abate = ORDP.id_lote_abate
  LEFT JOIN zeran_pec.pesagem_desossa PESD ON PESD.id_ordem_producao = ORDP.id_ordem_producao
 WHERE TP.id_linha_producao = :ID_LINHA_PRODUCAO
   AND T.data_programacao = :DATA_DESOSSA
   AND (L.tipo_processo NOT IN ('T', 'M')
        OR (L.tipo_processo = 'T' AND TP.operacao = 'R')
        OR (L.tipo_processo = 'M' AND TP.operacao IN ('R', 'C')))
   AND coalesce(PESD.id_local_producao, :ID_LOCAL_PRODUCAO::bigint) = :ID_LOCAL_PRODUCAO::bigint
   AND (:ID_PROCESSO::bigint = 0 OR coalesce(ORDP.id_processo, 0) = :ID_PROCESSO::bigint)
   AND coalesce(pkg_linha_producao.visualizaopturno(T.id_tabela_pcp, L.id_linha_producao, 'M'), 1) = 1
   AND (:CONTROLA_PRODUCAO_TERMINAL::integer = 0
        OR EXISTS (SELECT 1
                     FROM zeran_pcp.ordem_producao_terminal OPT
                     JOIN zeran_pcp.parametro_balanca PB
                       ON PB.id_parametro_balanca = OPT.id_parametro_balanca
                    WHERE OPT.id_ordem_producao = ORDP.id_ordem_producao
                      AND PB.estacao = :TERMINAL))
 GROUP BY ORDP.id_ordem_producao, PROC.id_procedencia, T.id_tabela_pcp, TP.id_tabela_pcp,
          F.id_familia, P.id_parametros, PR.sequencial_produto, L.id_linha_producao,
          PL.id_parametro_lote, LA.id_lote_abate
) X
) Y
 WHERE :FILTRA_SITUACAO::integer = 0
    OR Y.situacao_op IN (:PROGRAMADA, :ATIVA, :DESATIVADA)
 ORDER BY Y.prioridade, Y.id_tabela_pcp,
          CASE WHEN Y.codigo_produto ~ '^ *-{0,1}[0-9]+([.][0-9]+){0,1} *$'
               THEN Y.codigo_produto::numeric END,
          Y.codigo_produto)");

const QString Q_GravaLogEncerramento = QStringLiteral(R"(INSERT INTO zeran_pec.pesagem_desossa_log
       (id_pesagem_desossa_log, id_pesagem_desossa, data, username, descricao, liberacao,
        id_ordem_producao)
VALUES (:ID_PESAGEM_DESOSSA_LOG, :ID_PESAGEM_DESOSSA, :DATA, :USERNAME, :DESCRICAO, :LIBERACAO,
        :ID_ORDEM_PRODUCAO))");

// Sets the situation without looking at the current one; encerrarOrdemManual reads and locks the
// row before using it.
const QString Q_Encerramento = QStringLiteral(R"(UPDATE zeran_pcp.ordem_producao
   SET situacao = :SITUACAO
 WHERE id_ordem_producao = :ID_ORDEM_PRODUCAO)");

// One planning table's situation, by the same rule Q_PesagemDesossa uses for situacao_tabela_pcp:
// 'Iniciada' with history 'S' gives 'Programada', while with history 'A' it stays 'Iniciada'.
const QString VerificaSituacaoOP =
    QStringLiteral(R"(SELECT CASE WHEN (TMP.d_situacao_tabela_pcp = 'Iniciada')
                 AND (NOT TMP.situacao_historico IN ('A', 'E')) THEN 'Programada'
            ELSE TMP.d_situacao_tabela_pcp END AS situacao_tabela_pcp
  FROM (SELECT substr(pkg_historico_horas_tabela_pcp.situacao_tabela_pcp(:ID_TABELA_PCP), 1, 30)
                   AS d_situacao_tabela_pcp,
               substr(pkg_historico_horas_tabela_pcp.situacao_historico(:ID_TABELA_PCP), 1, 1)
                   AS situacao_historico) TMP)");

// Calls the package routine for the table with the stop reason and 'E' as its third argument.
const QString DesativaEntradaProducao =
    QStringLiteral("SELECT /*PRG# 7994*/ pkg_historico_horas_tabela_pcp.ativa_desativa("
                   ":p_id_tabela_pcp, :p_motivo_parada, 'E')");

} // namespace lista::sql

namespace {

// Collects the rows still ahead of the cursor; the caller must have executed the query.
QList<QSqlRecord> records(Query& q)
{
    QList<QSqlRecord> out;
    while (q.next())
        out << q.record();
    return out;
}

// Executes the query and keeps only its first row; with no row it returns an empty QSqlRecord,
// whose values all read as invalid.
QSqlRecord firstRecord(Query& q)
{
    q.exec();
    return q.next() ? q.record() : QSqlRecord();
}

} // namespace

bool linhaPorEtapas(const QSqlRecord& linha)
{
    return linha.value(QStringLiteral("possui_etapas_producao")).toInt() == 1;
}

bool linhaIndustrializada(const QSqlRecord& linha)
{
    return linha.value(QStringLiteral("tipo_processo")).toString() == QLatin1String("I");
}

// The process narrows the search only on a line by steps; elsewhere 0 lets the search take every
// process. The situation check boxes count only on an industrialised line; on other lines
// f.situacoes keeps its defaults and the SQL ignores them.
FiltroOrdens filtroOrdens(const QSqlRecord& linha, const QDate& data, int localProducao,
                          const QString& terminal, const QSqlRecord& parametros,
                          const QSqlRecord& processo, const SituacoesFiltro& situacoes)
{
    FiltroOrdens f;
    f.idLinha = linha.value(QStringLiteral("id_linha_producao")).toLongLong();
    f.data = data;
    f.localProducao = localProducao;
    f.terminal = terminal;
    f.controlaProducaoTerminal =
        parametros.value(QStringLiteral("controla_producao_terminal")).toInt();
    f.idProcesso =
        linhaPorEtapas(linha) ? processo.value(QStringLiteral("id_processo")).toLongLong() : 0;
    f.filtraSituacao = linhaIndustrializada(linha);
    if (f.filtraSituacao)
        f.situacoes = situacoes;
    return f;
}

QList<QSqlRecord> lerLinhas(const QSqlDatabase& db, const QVariant& versaoControleEstoque)
{
    Query q(db, lista::sql::Q_Linha);
    q.bind(QStringLiteral("VERSAO_CONTROLE_ESTOQUE"), versaoControleEstoque).exec();
    return records(q);
}

qlonglong lerLinhaPadrao(const QSqlDatabase& db, const QVariant& empresa)
{
    Query q(db, lista::sql::Q_LinhaPadrao);
    q.bind(QStringLiteral("codigo_empresa"), empresa);
    return q.scalar().toLongLong();
}

QList<QSqlRecord> lerProcessos(const QSqlDatabase& db, qlonglong idLinha)
{
    Query q(db, lista::sql::Q_Processo);
    q.bind(QStringLiteral("ID_LINHA_PRODUCAO"), idLinha).exec();
    return records(q);
}

// When the company has no parameters row the record is empty, so every value read from it gives 0;
// for example, controla_producao_terminal 0 turns the terminal filter off.
QSqlRecord lerParametros(const QSqlDatabase& db, const QVariant& empresa)
{
    Query q(db, lista::sql::Q_Parametros);
    q.bind(QStringLiteral("codigo_empresa"), empresa);
    return firstRecord(q);
}

QSqlRecord lerParametroBalanca(const QSqlDatabase& db, const QVariant& empresa,
                               const QString& estacao)
{
    Query q(db, lista::sql::Q_Parametro_Balanca);
    // The company code is bound as an int; the station is bound as the text it was given.
    q.bind(QStringLiteral("CODIGO_EMPRESA"), empresa.toInt())
        .bind(QStringLiteral("ESTACAO"), estacao);
    return firstRecord(q);
}

// Decimal places of the scale, 2 when the value is null; an empty record from lerParametroBalanca
// also gives 2, because its missing field reads as a null value.
double numeroDecimais(const QSqlRecord& parametroBalanca)
{
    const QVariant decimais = parametroBalanca.value(QStringLiteral("numero_decimais"));
    return decimais.isNull() ? 2 : decimais.toDouble();
}

QList<QSqlRecord> pesquisarOrdens(const QSqlDatabase& db, const FiltroOrdens& f)
{
    // An unchecked situation is bound as a text no row has, so that it matches nothing.
    auto situacao = [](bool checked, const QString& text) {
        // For example, with only Ativa checked the situation list becomes ('X', 'Ativa', 'X').
        return checked ? text : QStringLiteral("X");
    };
    // Each order's pesadas adds the kilos of its weighings when the order is in KG, and otherwise
    // counts one per weighing, 0 when there are none. Weighings with no place count for every
    // place, and those of another place are left out. Process 0 takes every process; any other
    // process drops orders that have none.
    Query q(db, lista::sql::Q_PesagemDesossa);
    q.bind(QStringLiteral("ID_LINHA_PRODUCAO"), f.idLinha)
        .bind(QStringLiteral("DATA_DESOSSA"), f.data)
        .bind(QStringLiteral("ID_LOCAL_PRODUCAO"), f.localProducao)
        .bind(QStringLiteral("TERMINAL"), f.terminal)
        .bind(QStringLiteral("CONTROLA_PRODUCAO_TERMINAL"), f.controlaProducaoTerminal)
        .bind(QStringLiteral("ID_PROCESSO"), f.idProcesso)
        .bind(QStringLiteral("FILTRA_SITUACAO"), f.filtraSituacao ? 1 : 0)
        .bind(QStringLiteral("PROGRAMADA"),
              situacao(f.situacoes.programada, QStringLiteral("Programada")))
        .bind(QStringLiteral("ATIVA"), situacao(f.situacoes.ativa, QStringLiteral("Ativa")))
        .bind(QStringLiteral("DESATIVADA"),
              situacao(f.situacoes.desativada, QStringLiteral("Desativada")));
    // The situation is derived per order. For example, a table 'Iniciada' whose history is 'S'
    // gives situacao_op 'Desativada', and history 'A' or 'E' gives 'Ativa'. With FILTRA_SITUACAO 0
    // every situation passes.
    q.exec();
    return records(q);
}

// A null producao_por_local counts as 0, and the answer stays false unless the query inside
// tolerateDatabaseError yields 1.
bool UsaProducaoPorLocal(const QSqlDatabase& db, const QVariant& empresa)
{
    bool porLocal = false;
    tolerateDatabaseError(db, [&] {
        Query q(db,
                QStringLiteral("SELECT coalesce(producao_por_local, 0) FROM zeran_pcp.parametros "
                               "WHERE codigo_empresa = :codigo_empresa"));
        q.bind(QStringLiteral("codigo_empresa"), empresa);
        porLocal = q.scalar().toInt() == 1;
    });
    return porLocal;
}

// The user is matched without regard to case; the result is -1 when the query gives no value or a
// null one, or when it never reaches the assignment.
int LocalProducaoUsuario(const QSqlDatabase& db, const QVariant& empresa)
{
    int local = -1;
    tolerateDatabaseError(db, [&] {
        Query q(db,
                QStringLiteral(
                    "SELECT t.id_local_producao FROM zeran_pcp.parametros p "
                    "JOIN zeran_pcp.local_producao_usuario t ON t.id_parametros = p.id_parametros "
                    "WHERE p.codigo_empresa = :codigo_empresa "
                    "AND upper(t.usuario) = upper(zeran.usuario())"));
        q.bind(QStringLiteral("codigo_empresa"), empresa);
        const QVariant v = q.scalar();
        if (v.isValid() && !v.isNull())
            local = v.toInt();
    });
    return local;
}

// Locks the order row, writes the log row and then sets situation 'A', all in one transaction.
// Each early return leaves before the commit, and Encerrada comes only after it.
Encerramento encerrarOrdemManual(const QSqlDatabase& db, qlonglong idOrdem, const QString& textoLog)
{
    Transaction tr(db);
    Query atual(db, QStringLiteral("SELECT situacao FROM zeran_pcp.ordem_producao "
                                   "WHERE id_ordem_producao = :id FOR UPDATE"));
    atual.bind(QStringLiteral("id"), idOrdem).exec();
    // A row closed meanwhile, or gone altogether, has nothing left to close.
    if (!atual.next() || atual.value(0).toString() == QLatin1String("A"))
        return Encerramento::JaEncerrada;
    // The log row carries weighing id 0 and the order's id; its id comes from the sequence, and
    // the text is cut to 250 characters.
    Query(db, lista::sql::Q_GravaLogEncerramento)
        .bind(QStringLiteral("ID_PESAGEM_DESOSSA_LOG"),
              ProximaSequencia(QStringLiteral("ZERAN_PEC.SQ_PESAGEM_DESOSSA_LOG")))
        .bind(QStringLiteral("ID_PESAGEM_DESOSSA"), 0)
        .bind(QStringLiteral("DATA"), QDateTime::currentDateTime())
        .bind(QStringLiteral("USERNAME"), UsuarioBanco())
        .bind(QStringLiteral("DESCRICAO"), textoLog.left(250))
        .bind(QStringLiteral("LIBERACAO"), 0)
        .bind(QStringLiteral("ID_ORDEM_PRODUCAO"), idOrdem)
        .exec();
    Query encerra(db, lista::sql::Q_Encerramento);
    encerra.bind(QStringLiteral("SITUACAO"), QStringLiteral("A"))
        .bind(QStringLiteral("ID_ORDEM_PRODUCAO"), idOrdem)
        .exec();
    if (encerra.numRowsAffected() < 1)
        return Encerramento::JaEncerrada; // rolled back with its log row
    tr.commit();
    return Encerramento::Encerrada;
}

// An empty string when the query returns no row.
QString VerificaSituacaoOP(const QSqlDatabase& db, qlonglong idTabelaPcp)
{
    Query q(db, lista::sql::VerificaSituacaoOP);
    q.bind(QStringLiteral("ID_TABELA_PCP"), idTabelaPcp).exec();
    return q.next() ? q.value(0).toString() : QString();
}

// Records the deactivation with the reason "Produção Finalizada" and commits it at once.
void DesativaEntradaProducao(const QSqlDatabase& db, qlonglong idTabelaPcp)
{
    Transaction tr(db);
    Query(db, lista::sql::DesativaEntradaProducao)
        .bind(QStringLiteral("p_id_tabela_pcp"), idTabelaPcp)
        .bind(QStringLiteral("p_motivo_parada"), QStringLiteral("Produção Finalizada"))
        .exec();
    tr.commit();
}

} // namespace zeran
