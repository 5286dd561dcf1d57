/*
 * Holds the text of the two label-reading statements, as raw strings whose parameters are bound by
 * name (:codigo_empresa, :numero_caixa).
 */
#include "production/estacao/leituraetiqueta_sql.h"

namespace zeran::leituraetiqueta::sql {

// quantidade is the box's own only when the product's apuracao_quantidade_expedida is 1, and 1
// otherwise. produto_composto is 1 when the reception item names an origin product. The inner join
// on almoxarifado is what confines the box to the company. The left joins keep a box that has no
// reception item, quartering row or pallet, with those columns null.
const char* const Q_LoteEntrada = R"(SELECT le.id_lote_entrada, le.numero_caixa, le.data_producao,
       le.sequencial_produto, le.peso,
       CASE WHEN p.apuracao_quantidade_expedida = 1 THEN le.quantidade ELSE 1 END AS quantidade,
       le.tipo_movimento, le.especie_movimento, le.liberado, le.codigo_almoxarifado,
       le.id_endereco_almoxarifado, le.id_parametro_lote, le.id_tabela_pcp, le.id_item_tabela_pcp,
       le.id_item_recepcao_produto, le.id_gancheira, le.id_item_pedido_lote, le.data_validade,
       le.codigo_sif, le.cancelado, le.data_cancelamento, le.usuario_cancelamento, le.expedido,
       coalesce(le.bloqueado, 0) AS bloqueado, le.tara_total, le.quarteio, le.desossa, le.origem,
       le.data_etiqueta, le.nome_terminal, le.usuario_criacao, le.id_linha_producao,
       le.data_abate,
       p.apuracao_quantidade_expedida, p.tipo_classificacao, p.codigo_produto,
       p.descricao AS desc_produto, p.forma_movimentacao, p.movimentacao_producao,
       CASE WHEN irp.sequencial_produto_origem IS NOT NULL THEN 1 ELSE 0 END AS produto_composto,
       q.id_quarteio,
       coalesce(pl.desmontar_automatico, 0) AS desmontar_automatico, pl.id_pallet,
       irp.id_recepcao_produto, le.id_rastreio_origem
  FROM zeran_pcp.lote_entrada le
  JOIN zeran_ven.produto p ON p.sequencial_produto = le.sequencial_produto
  LEFT JOIN zeran_ven.item_recepcao_produto irp
         ON irp.id_item_recepcao_produto = le.id_item_recepcao_produto
  LEFT JOIN zeran_pcp.quarteio q ON q.id_lote_entrada = le.id_lote_entrada
  LEFT JOIN zeran_pcp.pallet pl ON pl.id_pallet = le.id_pallet
  JOIN zeran_mat.almoxarifado a ON a.codigo_almoxarifado = le.codigo_almoxarifado
                               AND a.codigo_empresa = :codigo_empresa
 WHERE le.numero_caixa = :numero_caixa
   AND le.cancelado = 0
   AND le.expedido = 0
   AND le.id_item_pedido_lote IS NULL
 ORDER BY le.expedido, le.id_lote_entrada DESC)";

// EXISTS always yields one boolean row, which is false when no box has the number. No stock,
// company or cancellation filter applies here, unlike Q_LoteEntrada.
const char* const CaixaQuarteada = R"(SELECT EXISTS (
       SELECT 1
         FROM zeran_pcp.lote_entrada le
         JOIN zeran_pcp.quarteio q ON q.id_lote_entrada = le.id_lote_entrada
        WHERE le.numero_caixa = :numero_caixa
          AND q.id_registro_abate IS NOT NULL))";

} // namespace zeran::leituraetiqueta::sql
