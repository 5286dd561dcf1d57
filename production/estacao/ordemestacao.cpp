#include "production/estacao/ordemestacao.h"

#include "host/core/sqlquery.h"

namespace zeran {

namespace ordem::sql {
// The started orders of the line and day, one row per order. The situation is the list's; an
// order's description never turns null because the order has no product. IGNORA_LEITURA_ETIQUETA
// comes from the planning table's items of the order's raw material (the largest, 0 without one).
const char* const Q_OrdemProducao = R"(SELECT Y.* FROM (
SELECT left(concat('OP: ', T.id_tabela_pcp, ' - ',
                   CASE WHEN PR.sequencial_produto IS NULL THEN T.descricao
                        ELSE concat(' Produto: ', PR.codigo_produto, ' - ', PR.descricao) END),
            200) AS descricao_op,
       ORDP.id_tabela_pcp, ORDP.sequencial_produto, ORDP.id_ordem_producao, PR.codigo_produto,
       ORDP.id_recepcao_produto, ORDP.codigo_unidade_medida, PR.forma_movimentacao,
       coalesce((SELECT max(I.ignora_leitura_etiqueta)
                   FROM zeran_pcp.item_tabela_pcp I
                  WHERE I.id_tabela_pcp = ORDP.id_tabela_pcp
                    AND I.sequencial_produto = ORDP.sequencial_produto), 0)
           AS ignora_leitura_etiqueta,
       ORDP.id_recepcao_item_rastreado, ORDP.situacao, ORDP.quantidade, ORDP.data_abate,
       CASE WHEN S.d_situacao_tabela_pcp = 'Iniciada'
                 AND S.situacao_historico NOT IN ('A', 'E') THEN 'Programada'
            ELSE S.d_situacao_tabela_pcp END AS situacao_tabela_pcp
  FROM zeran_pcp.ordem_producao ORDP
  JOIN zeran_pcp.tabela_pcp T ON T.id_tabela_pcp = ORDP.id_tabela_pcp
  JOIN zeran_pcp.linha_producao L ON L.id_linha_producao = T.id_linha_producao
  LEFT JOIN zeran_ven.produto PR ON PR.sequencial_produto = ORDP.sequencial_produto
 CROSS JOIN LATERAL (
       SELECT substr(pkg_historico_horas_tabela_pcp.situacao_tabela_pcp(T.id_tabela_pcp), 1, 30)
                  AS d_situacao_tabela_pcp,
              substr(pkg_historico_horas_tabela_pcp.situacao_historico(T.id_tabela_pcp), 1, 1)
                  AS situacao_historico) S
 WHERE T.id_linha_producao = :ID_LINHA_PRODUCAO
   AND T.data_programacao = :DATA_DESOSSA
   AND (coalesce(L.tipo_processo, ' ') <> 'T' OR T.operacao = 'R')
   AND (:ID_PROCESSO::bigint = 0 OR coalesce(ORDP.id_processo, 0) = :ID_PROCESSO::bigint)
   AND (:CONTROLA_PRODUCAO_TERMINAL::integer = 0
        OR EXISTS (SELECT 1
                     FROM zeran_pcp.ordem_producao_terminal OPT
                     JOIN zeran_pcp.parametro_balanca PB
                       ON PB.id_parametro_balanca = OPT.id_parametro_balanca
                    WHERE OPT.id_ordem_producao = ORDP.id_ordem_producao
                      AND PB.estacao = :TERMINAL))
) Y
 WHERE Y.situacao_tabela_pcp = 'Iniciada'
 ORDER BY Y.id_ordem_producao)";
} // namespace ordem::sql

namespace {

QList<QSqlRecord> lerOrdens(const Nucleo& n)
{
    const ContextoEstacao& c = n.contexto;
    const bool etapas = n.linha("possui_etapas_producao").toInt() == 1;
    const int idxProcesso = c.processo.indexOf(QStringLiteral("id_processo"));
    const qlonglong processo =
        etapas && idxProcesso >= 0 ? c.processo.value(idxProcesso).toLongLong() : 0;

    Query q(n.db(), QString::fromUtf8(ordem::sql::Q_OrdemProducao));
    q.bind(QStringLiteral("ID_LINHA_PRODUCAO"), c.idLinha());
    q.bind(QStringLiteral("DATA_DESOSSA"), c.dataProducao());
    q.bind(QStringLiteral("ID_PROCESSO"), processo);
    q.bind(QStringLiteral("CONTROLA_PRODUCAO_TERMINAL"),
           n.parametroLista("controla_producao_terminal").toInt());
    q.bind(QStringLiteral("TERMINAL"), c.NomeTerminal, Query::KeepEmpty);
    q.exec();
    QList<QSqlRecord> rows;
    while (q.next())
        rows << q.record();
    return rows;
}

int indiceEm(const QList<QSqlRecord>& rows, qlonglong idOrdem)
{
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].value(QStringLiteral("id_ordem_producao")).toLongLong() == idOrdem)
            return i;
    return -1;
}

} // namespace

bool OrdemEstacao::posicionar(qlonglong idOrdem)
{
    EstadoOrdem& o = n.estado.ordem;
    // Everything is checked on copies first: a refused move leaves the combo, the station's
    // orders and the list's cursor where they were. The started orders are read again, so an
    // order stopped on another workstation since the opening is refused, and one started since
    // is found.
    const QList<QSqlRecord> ordens = lerOrdens(n);
    const int i = indiceEm(ordens, idOrdem);
    if (i < 0)
        return false;
    ContextoEstacao contexto = n.contexto;
    if (!contexto.moverPara(idOrdem) && !contexto.buscarOrdem(n.db(), idOrdem))
        return false;

    o.Q_OrdemProducao = ordens;
    o.atual = i;
    n.contexto = std::move(contexto);
    exibirOrdens();
    return true;
}

void OrdemEstacao::exibirOrdens()
{
    const EstadoOrdem& o = n.estado.ordem;
    Tela& t = n.estado.tela;
    QList<ItemLista> itens;
    itens.reserve(o.Q_OrdemProducao.size());
    for (const QSqlRecord& r : o.Q_OrdemProducao)
        itens.append({r.value(QStringLiteral("id_ordem_producao")),
                      r.value(QStringLiteral("descricao_op")).toString()});
    t.cmbOrdemProducao.itens = itens;
    t.cmbOrdemProducao.valor = o.valida() ? QVariant(o.idOrdem()) : QVariant();
    t.txtOrdemProducao.definirTexto(o.valida() ? QString::number(o.idTabelaPcp()) : QString());
}

} // namespace zeran
