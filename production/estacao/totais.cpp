/*
 * Reads the weighing station's totals and the grid of the current order's weighings into
 * n.estado.consultas, arranges the total panels, and marks the order as in production while pieces
 * remain. AtualizaGrids reads the totals first, because the panel layout takes its unit from them,
 * and then reads the grid again; TestaNumeracaoPecas calls it before deciding whether to update
 * the order's situation. Each read raises a version counter, and fechamentoPesagem compares that
 * counter to tell whether a failed refresh reached the grid. LimpaDados and fechamentoPesagem
 * reset the entry fields through limparDados and differ only in who reads the grid.
 */
#include "production/estacao/totais.h"

#include "host/core/errors.h"
#include "host/core/sqlquery.h"
#include "production/estacao/regras.h"

namespace zeran {

// Informational messages only: a grid that could not be read after a failed refresh, and an order
// whose situation was left as it is.
Q_LOGGING_CATEGORY(lcTotais, "zeran.estacao.totais")

namespace totais::sql {

// Rows newest number first, ties by newest id. A local of 0 lists every local, and a weighing with
// no local is listed under any local because coalesce puts the bound id in its place. The inner
// join on the product leaves out a weighing whose product row does not exist.
const char* const Q_Principal = R"(SELECT PR.descricao AS descricao_produto,
       E.descricao AS especie,
       P.numero,
       P.peso,
       TG.sigla AS tipificacao,
       Q.descricao AS qualidade,
       PL.numero_lote AS lote,
       CASE coalesce(P.forma_entrada, 'B')
            WHEN 'B' THEN 'Balança' WHEN 'M' THEN 'Manual'
            WHEN 'L' THEN 'Leitor' WHEN 'A' THEN 'Leitor/Bal' END AS entrada,
       P.etiqueta_rastreabilidade,
       P.data_movimento,
       RI.descricao AS recipiente, P.peso_recipiente,
       P.qtde_vara, P.tara_total_vara,
       P.tara_carretilha, P.tara_gancheira, P.tara_balancim,
       P.tara_carretilha_produto, P.tara_gancheira_produto,
       P.id_pesagem_desossa, P.sequencial_produto, PR.codigo_produto, P.id_lote_entrada
  FROM zeran_pec.pesagem_desossa P
  JOIN zeran_ven.produto PR ON PR.sequencial_produto = P.sequencial_produto
  LEFT JOIN zeran_pec.especie_gado E ON E.id_especie_gado = P.id_especie_gado
  LEFT JOIN zeran_pec.tipificacao_gado TG ON TG.id_tipificacao_gado = P.id_tipificacao_gado
  LEFT JOIN zeran_pec.qualidade_carcaca Q ON Q.id_qualidade_carcaca = P.id_qualidade_carcaca
  LEFT JOIN zeran_pcp.parametro_lote PL ON PL.id_parametro_lote = P.id_parametro_lote
  LEFT JOIN zeran_pcp.recipiente_industrial RI
         ON RI.id_recipiente_industrial = P.id_recipiente_industrial
 WHERE P.id_ordem_producao = :ID_ORDEM_PRODUCAO::bigint
   AND (:ID_LOCAL_PRODUCAO::bigint = 0
        OR coalesce(P.id_local_producao, :ID_LOCAL_PRODUCAO::bigint) = :ID_LOCAL_PRODUCAO::bigint)
 ORDER BY P.numero DESC, P.id_pesagem_desossa DESC)";

// alvo: the product the product and day panels count. A substitute typed on a line that admits
// substitutes counts toward the order's product, so the operator sees what is left of that.
// substitutos: per order whose line admits them, the products whose material replaces the
// order's raw material in a technical sheet of a product the order's table makes.
// por_produto: each order's weighings by product, read through the order's index, and whether
// they count toward the order's raw material; por_ordem: each order's figures.
const char* const Q_Total = R"(WITH tabela AS (
    SELECT T.id_tabela_pcp, L.codigo_empresa, coalesce(L.permitir_subst_mp_ent_prod, 0) = 1 AS substitui
      FROM zeran_pcp.tabela_pcp T
      JOIN zeran_pcp.linha_producao L ON L.id_linha_producao = T.id_linha_producao
     WHERE T.id_tabela_pcp = :ID_TABELA_PCP::bigint
), digitado AS (
    SELECT sequencial_produto, codigo_material
      FROM zeran_ven.produto WHERE codigo_produto = :CODIGO_PRODUTO::text
), principal AS (
    SELECT sequencial_produto, codigo_material
      FROM zeran_ven.produto WHERE codigo_produto = :CODIGO_PRODUTO_PRINCIPAL::text
), alvo AS (
    SELECT coalesce(
             (SELECT M.sequencial_produto
                FROM principal M, digitado D, tabela TB
               WHERE TB.substitui
                 AND D.sequencial_produto <> M.sequencial_produto
                 AND EXISTS (SELECT 1
                               FROM zeran_pcp.item_tabela_pcp I
                               JOIN zeran_ven.ficha_tecnica_item FT
                                 ON FT.sequencial_produto = I.sequencial_produto
                               JOIN zeran_ven.ficha_tecnica_item_sub FS
                                 ON FS.id_ficha_tecnica_item = FT.id_ficha_tecnica_item
                              WHERE I.id_tabela_pcp = TB.id_tabela_pcp
                                AND FT.alteracao_producao = 1
                                AND FT.codigo_material = M.codigo_material
                                AND FS.codigo_material = D.codigo_material)),
             (SELECT sequencial_produto FROM digitado)) AS sequencial_produto
), ids AS (
    SELECT O.id_ordem_producao FROM zeran_pcp.ordem_producao O
     WHERE O.id_tabela_pcp = :ID_TABELA_PCP::bigint
    UNION
    SELECT O.id_ordem_producao FROM zeran_pcp.ordem_producao O
     WHERE O.data = :DATA_PRODUCAO::date
       AND O.sequencial_produto = (SELECT sequencial_produto FROM alvo)
), ordens AS (
    SELECT O.id_ordem_producao, O.id_tabela_pcp, O.sequencial_produto, MP.codigo_material,
           O.id_tabela_pcp = :ID_TABELA_PCP::bigint AS na_op,
           O.id_tabela_pcp = :ID_TABELA_PCP::bigint
               AND O.sequencial_produto = A.sequencial_produto AS no_produto,
           O.data = :DATA_PRODUCAO::date AND T.origem = :TIPO_LINHA::text
               AND O.codigo_empresa = TB.codigo_empresa
               AND O.sequencial_produto = A.sequencial_produto AS no_dia,
           coalesce(L.permitir_subst_mp_ent_prod, 0) = 1 AS substitui,
           CASE WHEN coalesce(O.codigo_unidade_medida, 'UN') = 'KG' THEN O.quantidade
                ELSE O.quantidade * nullif(MP.peso_bruto, 0) END AS peso_produzir,
           CASE WHEN coalesce(O.codigo_unidade_medida, 'UN') = 'KG'
                THEN ceil(O.quantidade / nullif(MP.peso_bruto, 0))
                ELSE O.quantidade END AS qtde_produzir
      FROM ids
      JOIN zeran_pcp.ordem_producao O ON O.id_ordem_producao = ids.id_ordem_producao
      JOIN zeran_pcp.tabela_pcp T ON T.id_tabela_pcp = O.id_tabela_pcp
      JOIN zeran_pcp.linha_producao L ON L.id_linha_producao = T.id_linha_producao
      LEFT JOIN zeran_ven.produto MP ON MP.sequencial_produto = O.sequencial_produto
      CROSS JOIN alvo A
      LEFT JOIN tabela TB ON true
), substitutos AS (
    SELECT DISTINCT O.id_ordem_producao, S.sequencial_produto
      FROM ordens O
      JOIN zeran_pcp.item_tabela_pcp I ON I.id_tabela_pcp = O.id_tabela_pcp
      JOIN zeran_ven.ficha_tecnica_item FT
        ON FT.sequencial_produto = I.sequencial_produto
       AND FT.alteracao_producao = 1
       AND FT.codigo_material = O.codigo_material
      JOIN zeran_ven.ficha_tecnica_item_sub FS ON FS.id_ficha_tecnica_item = FT.id_ficha_tecnica_item
      JOIN zeran_ven.produto S ON S.codigo_material = FS.codigo_material
     WHERE O.substitui AND S.sequencial_produto <> O.sequencial_produto
), por_produto AS (
    SELECT O.id_ordem_producao, W.qtde, W.peso,
           W.sequencial_produto = O.sequencial_produto
           OR EXISTS (SELECT 1 FROM substitutos S
                       WHERE S.id_ordem_producao = O.id_ordem_producao
                         AND S.sequencial_produto = W.sequencial_produto) AS conta
      FROM ordens O
      CROSS JOIN LATERAL (
          SELECT P.sequencial_produto, count(*) AS qtde, sum(P.peso) AS peso
            FROM zeran_pec.pesagem_desossa P
           WHERE P.id_ordem_producao = O.id_ordem_producao
           GROUP BY P.sequencial_produto) W
), por_ordem AS (
    SELECT O.id_ordem_producao, O.na_op, O.no_produto, O.no_dia, O.peso_produzir,
           O.qtde_produzir,
           coalesce(sum(W.qtde), 0) AS qtde_total, coalesce(sum(W.peso), 0) AS peso_total,
           coalesce(sum(W.qtde) FILTER (WHERE W.conta), 0) AS qtde_mp,
           coalesce(sum(W.peso) FILTER (WHERE W.conta), 0) AS peso_mp
      FROM ordens O
      LEFT JOIN por_produto W ON W.id_ordem_producao = O.id_ordem_producao
     GROUP BY O.id_ordem_producao, O.na_op, O.no_produto, O.no_dia, O.peso_produzir,
              O.qtde_produzir
), figuras AS (
    SELECT V.painel,
           coalesce(sum(CASE WHEN V.painel = 'OP' THEN R.qtde_total ELSE R.qtde_mp END), 0)
               AS qtde_registrada,
           coalesce(sum(CASE WHEN V.painel = 'OP' THEN R.peso_total ELSE R.peso_mp END), 0)
               AS peso_registrado,
           CASE WHEN count(R.id_ordem_producao) = count(R.qtde_produzir)
                THEN coalesce(sum(R.qtde_produzir), 0) END AS qtde_produzir,
           CASE WHEN count(R.id_ordem_producao) = count(R.peso_produzir)
                THEN coalesce(sum(R.peso_produzir), 0) END AS peso_produzir
      FROM (VALUES ('OP'), ('PRODUTO'), ('DIA')) V(painel)
      LEFT JOIN por_ordem R
             ON CASE V.painel WHEN 'OP' THEN R.na_op
                              WHEN 'PRODUTO' THEN R.no_produto
                              ELSE R.no_dia END
     GROUP BY V.painel
), totais AS (
    SELECT OP.qtde_registrada AS qtde_registrada_op, OP.peso_registrado AS peso_registrado_op,
           OP.qtde_produzir AS qtde_produzir_op, OP.peso_produzir AS peso_produzir_op,
           OP.qtde_produzir - OP.qtde_registrada AS qtde_restante_op,
           OP.peso_produzir - OP.peso_registrado AS peso_restante_op,
           PR.qtde_registrada AS qtde_registrada_produto,
           PR.peso_registrado AS peso_registrado_produto,
           PR.qtde_produzir AS qtde_produzir_produto, PR.peso_produzir AS peso_produzir_produto,
           PR.qtde_produzir - PR.qtde_registrada AS qtde_restante_produto,
           PR.peso_produzir - PR.peso_registrado AS restantes,
           DIA.qtde_registrada AS qtde_registrada_dia, DIA.peso_registrado AS peso_registrado_dia,
           DIA.qtde_produzir AS qtde_produzir_dia, DIA.peso_produzir AS peso_produzir_dia,
           DIA.qtde_produzir - DIA.qtde_registrada AS qtde_restante_dia,
           DIA.peso_produzir - DIA.peso_registrado AS peso_restante_dia
      FROM figuras OP, figuras PR, figuras DIA
     WHERE OP.painel = 'OP' AND PR.painel = 'PRODUTO' AND DIA.painel = 'DIA'
)
SELECT X.*,
       U.unidade AS unidade_registrada_produto,
       CASE WHEN U.unidade = 'KG' THEN X.peso_registrado_produto
            ELSE X.qtde_registrada_produto END AS registrado_unidade_produto,
       CASE WHEN U.unidade = 'KG' THEN X.restantes
            ELSE X.qtde_restante_produto END AS restante_unidade_produto,
       U.codigo_produto AS codigo_produto_total
  FROM totais X
  CROSS JOIN (SELECT coalesce(PA.codigo_unidade_medida, 'KG') AS unidade, PA.codigo_produto
                FROM alvo A
                LEFT JOIN zeran_ven.produto PA ON PA.sequencial_produto = A.sequencial_produto) U)";

// NULL when the order has no weighing yet, which AtualizaNumeroCarcaca turns into piece 1.
const char* const Q_NumeroPesagem = R"(SELECT max(numero) AS numero
  FROM zeran_pec.pesagem_desossa
 WHERE id_ordem_producao = :ID_ORDEM_PRODUCAO::bigint)";

// Writes only while the row still holds the situation the station read; IS NOT DISTINCT FROM lets
// a NULL read match a NULL stored. No row affected means the situation changed in the meantime.
const char* const AtualizaSituacaoOrdem = R"(UPDATE zeran_pcp.ordem_producao
   SET situacao = :SITUACAO
 WHERE id_ordem_producao = :ID_ORDEM_PRODUCAO::bigint
   AND situacao IS NOT DISTINCT FROM :SITUACAO_LIDA::text)";

} // namespace totais::sql

namespace {

// The driver describes the columns afresh for every record it is asked for; one description,
// copied for each row, keeps a long grid from costing more than its values.
QList<QSqlRecord> linhas(Query& q)
{
    // Without a first row the record is never described, and the list stays empty.
    QList<QSqlRecord> out;
    if (!q.next())
        return out;
    const QSqlRecord colunas = q.record();
    const int n = colunas.count();
    // A size the driver cannot give (below 1) still reserves one row.
    out.reserve(qMax(q.size(), 1));
    do {
        // The copy carries the column names and types; only the values are set below.
        QSqlRecord r = colunas;
        for (int i = 0; i < n; ++i)
            r.setValue(i, q.value(i));
        out << r;
    } while (q.next());
    return out;
}

// An empty lookup list leaves the combo with a null value, so nothing is selected.
QVariant primeiraChave(const QList<ItemLista>& itens)
{
    return itens.isEmpty() ? QVariant() : itens.first().chave;
}

QVariant valorTotal(const QSqlRecord& total, const char* coluna)
{
    // Q_Total is an empty record when the totals query returned no row; a missing column then
    // reads as null rather than failing.
    const int i = total.indexOf(QString::fromLatin1(coluna));
    return i < 0 ? QVariant() : total.value(i);
}

} // namespace

void Totais::AtualizaGrids()
{
    // The totals come first: ajustarPaineis reads the product's unit from them. The grid is read
    // last.
    lerTotal();
    // The callback is optional and runs only when it has been set.
    if (n.cliques.setIdTabelaPCP)
        n.cliques.setIdTabelaPCP(n.estado.ordem.idTabelaPcp());
    ajustarPaineis();
    abrirPrincipal();
    // The order field shows the table's id (id_tabela_pcp), not the order's id.
    n.estado.tela.txtOrdemProducao.definirTexto(n.estado.ordem.campo("id_tabela_pcp").toString());
}

void Totais::lerTotal()
{
    EstadoOrdem& ordem = n.estado.ordem;
    const QString principal = ordem.campo("codigo_produto").toString();
    // "0" is no product, as the product's exit reads it.
    const QString digitado =
        codigoPresente(n.estado.tela.Edit3.texto) ? n.estado.tela.Edit3.texto.trimmed() : QString();
    // With nothing typed, both product parameters carry the order's product. The substitute branch
    // of alvo needs two different products, so it cannot apply, and the panels count the order's
    // own product.
    Query q(n.db(), QString::fromUtf8(totais::sql::Q_Total), Query::Reused);
    q.bind(QStringLiteral("ID_TABELA_PCP"), ordem.campo("id_tabela_pcp"))
        .bind(QStringLiteral("CODIGO_PRODUTO"), digitado.isEmpty() ? principal : digitado)
        .bind(QStringLiteral("CODIGO_PRODUTO_PRINCIPAL"), principal)
        .bind(QStringLiteral("TIPO_LINHA"), n.lista("origem"))
        .bind(QStringLiteral("DATA_PRODUCAO"), n.contexto.dataProducao());
    q.exec();
    // A missing row leaves an empty record, so every later valorTotal is null and restamPecas
    // counts pieces as remaining.
    n.estado.consultas.Q_Total = q.next() ? q.record() : QSqlRecord();
    // Raised on every read, whether or not a row came back.
    ++n.estado.consultas.versaoTotal;
}

// Every panel with its quantities in kilograms; an industrialised order shows only its product,
// in the product's own unit; the day's panel only for origins that plan by day.
void Totais::ajustarPaineis()
{
    Tela& tela = n.estado.tela;
    EstadoConsultas& consultas = n.estado.consultas;
    const QString origem = n.lista("origem").toString();
    tela.pnlTotalOP.mostrar(true);
    tela.pnlTotalProduto.mostrar(true);
    tela.pnlTotalDIA.mostrar(true);
    consultas.totalQuantidadesProduto = true;
    consultas.unidadeProduto = QStringLiteral("KG");
    // Origin "I" shows only the product panel, in the product's unit. The query already falls back
    // to KG, so the unit is empty only when the totals have no row, and KG stays.
    if (origem == u"I") {
        tela.pnlTotalOP.mostrar(false);
        tela.pnlTotalDIA.mostrar(false);
        consultas.totalQuantidadesProduto = false;
        const QString unidade =
            valorTotal(consultas.Q_Total, "unidade_registrada_produto").toString();
        if (!unidade.isEmpty())
            consultas.unidadeProduto = unidade;
    } else if (origem != u"P") {
        tela.pnlTotalDIA.mostrar(false);
    }
}

void Totais::abrirPrincipal()
{
    Query q(n.db(), QString::fromUtf8(totais::sql::Q_Principal), Query::Reused);
    q.bind(QStringLiteral("ID_ORDEM_PRODUCAO"), n.estado.ordem.campo("id_ordem_producao"))
        .bind(QStringLiteral("ID_LOCAL_PRODUCAO"), n.contexto.LocalProducao);
    q.exec();
    EstadoConsultas& consultas = n.estado.consultas;
    consultas.Q_Principal = linhas(q);
    consultas.atualPrincipal = 0; // read again, the grid stands on its first row
    ++consultas.versaoPrincipal;
    // The button is enabled only when the grid has at least one weighing.
    n.estado.tela.SpeedButton11.habilitar(!consultas.Q_Principal.isEmpty());
}

void Totais::AtualizaNumeroCarcaca()
{
    Query q(n.db(), QString::fromUtf8(totais::sql::Q_NumeroPesagem), Query::Reused);
    q.bind(QStringLiteral("ID_ORDEM_PRODUCAO"), n.estado.ordem.campo("id_ordem_producao"));
    const QVariant maior = q.scalar();
    // Example: with a highest number of 41 the next piece is 42; an order with no weighing starts
    // at 1.
    n.estado.ordem.numero_carcaca = maior.isNull() ? 1 : maior.toDouble() + 1;
}

void Totais::LimpaDados()
{
    // A full clear, which also reads the grid again.
    limparDados(true);
}

// The grid is read once: the refresh that follows reads it again anyway. When that refresh fails
// before the grid, the grid is still read, as it would have been by the clearing.
void Totais::fechamentoPesagem()
{
    // The grid is not read here, because TestaNumeracaoPecas reads it through AtualizaGrids.
    limparDados(false);
    // An unchanged version after a failure means the refresh threw before abrirPrincipal, so the
    // grid still has to be read.
    const quint64 versao = n.estado.consultas.versaoPrincipal;
    try {
        TestaNumeracaoPecas();
    } catch (const Error&) {
        if (n.estado.consultas.versaoPrincipal == versao) {
            try {
                // A failure here is only logged; the rethrow below raises the refresh's own error.
                abrirPrincipal();
            } catch (const Error& erro) {
                qCInfo(lcTotais) << "grid not read after a failed refresh:" << erro.message();
            }
        }
        throw;
    }
}

void Totais::limparDados(bool lerPrincipal)
{
    Estado& e = n.estado;
    Tela& tela = e.tela;
    tela.Label8.definirTexto(QStringLiteral("0.0"));
    tela.Label22.definirTexto(QStringLiteral("0.0"));
    // In reader mode, with an operation other than "R" and a movement form other than "S", the
    // station goes back to waiting for the next read, with recording disabled.
    if (modoLeitor(e.formaEntrada()) && n.lista("operacao").toString() != u"R" &&
        e.produto.vFormaMovimentacao != u"S") {
        e.modo.Nova_Pesagem = false;
        e.modo.PermiteGravar = false;
        e.modo.Pesando = false;
    }
    if (lerPrincipal)
        abrirPrincipal();
    tela.Edit1.definirTexto(QString::number(e.ordem.numero_carcaca, 'f', 0));
    // With stock control version 1 the weight and the manual quantity are kept; any other version
    // resets them to 0 and 1.
    if (e.ordem.versaoControleEstoque != 1) {
        tela.Edit2.valor = 0.0;
        tela.nEdtQtdManual.valor = 1;
    }
    // Each lookup combo goes back to the first item of its list.
    tela.DBLookupComboBox1.valor = primeiraChave(e.consultas.Q_Especie);
    tela.DBLookupComboBox2.valor = primeiraChave(e.consultas.Q_SiglaTipificacao);
    tela.DBLookupComboBox3.valor = primeiraChave(e.consultas.Q_QualidadeCarcaca);
}

void Totais::TestaNumeracaoPecas()
{
    // The refresh runs first, so restamPecas judges the totals as they are now.
    AtualizaGrids();
    // When exactly nothing remains, the order is left alone and the combos stay as they are.
    if (!restamPecas())
        return;
    liberarConsultas();
    EstadoOrdem& ordem = n.estado.ordem;
    // The situation is updated at most once while AtualizouOrdem stays set, and never for an order
    // that is not valid.
    if (ordem.AtualizouOrdem || !ordem.valida())
        return;
    const QVariant lida = ordem.campo("situacao");
    Query q(n.db(), QString::fromUtf8(totais::sql::AtualizaSituacaoOrdem), Query::Reused);
    q.bind(QStringLiteral("SITUACAO"), QStringLiteral("P"))
        .bind(QStringLiteral("ID_ORDEM_PRODUCAO"), ordem.idOrdem())
        .bind(QStringLiteral("SITUACAO_LIDA"), lida);
    q.exec();
    // The flag is set even when no row was updated, so a lost compare-and-set is not tried again.
    ordem.AtualizouOrdem = true;
    if (q.numRowsAffected() == 0) {
        qCInfo(lcTotais) << "order" << ordem.idOrdem()
                         << "left as it is: its situation is no longer" << lida.toString()
                         << "as the station read it";
        return;
    }
    // The cached row of the current order is brought into line with the database without reading
    // it again.
    ordem.Q_OrdemProducao[ordem.atual].setValue(QStringLiteral("situacao"), QStringLiteral("P"));
}

// Unknown is not nothing: with no gross weight to measure by, the order is still in production.
bool Totais::restamPecas() const
{
    // restantes is the product panel's weight to produce minus the weight recorded. Example: 500
    // to produce and 480 recorded leaves 20, so pieces remain. With 500 recorded it is 0 and
    // nothing remains. An overshoot, such as -5, also counts as remaining.
    const QVariant restantes = valorTotal(n.estado.consultas.Q_Total, "restantes");
    return restantes.isNull() || restantes.toDouble() != 0;
}

void Totais::liberarConsultas()
{
    // All three lookup combos become enabled and editable again.
    for (Exibicao* e : {&n.estado.tela.DBLookupComboBox1, &n.estado.tela.DBLookupComboBox2,
                        &n.estado.tela.DBLookupComboBox3}) {
        e->habilitar(true);
        e->somenteLeitura = false;
    }
}

void Totais::Timer1Timer()
{
    // The timer's only effect is hiding Label28.
    n.estado.tela.Label28.visivel = false;
}

} // namespace zeran
