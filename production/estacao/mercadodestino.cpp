#include "production/estacao/mercadodestino.h"

#include "host/core/sqlquery.h"

namespace zeran {

namespace mercadodestino::sql {
// A demand holds when any market of the order's sale orders has it: lower bounds take the largest
// value, upper bounds the smallest. It aggregates, so there is always one row.
const char* const Q_VerificaDestino = R"(SELECT
       coalesce(max(D.data_abate), 0) AS data_abate,
       coalesce(max(D.ph), 0) AS ph,
       coalesce(max(D.tempo_maturacao), 0) AS tempo_maturacao,
       coalesce(max(D.classificado_abate), 0) AS classificado_abate,
       coalesce(max(D.imprime_etiqueta), 0) AS imprime_etiqueta,
       coalesce(max(O.data_abate), timestamp '1900-01-01') AS data_abate_op,
       max(D.layout_etiqueta) AS layout,
       coalesce(max(D.quantidade_tempo), 0) AS qtde_tempo_maturacao,
       coalesce(max(CASE D.modelo_rastreabilidade WHEN 'S' THEN 3 WHEN 'B' THEN 2
                                                  WHEN 'N' THEN 1 END), 0)
           AS modelo_rastreabilidade,
       coalesce(max(D.exigencia_cronologia), 0) AS exigencia_cronologia,
       coalesce(max(CASE WHEN coalesce(D.exigencia_cronologia, 0) <> 1 THEN 0
                         ELSE D.mes_minino_cronologia END), 0) AS mes_minino_cronologia,
       coalesce(min(CASE WHEN coalesce(D.exigencia_cronologia, 0) <> 1 THEN 99
                         ELSE D.mes_maximo_cronologia END), 0) AS mes_maximo_cronologia,
       coalesce(max(CASE WHEN coalesce(D.ph, 0) <> 1 THEN 0 ELSE D.minimo_ph_maturado END), 0)
           AS minimo_ph_maturado,
       coalesce(min(CASE WHEN coalesce(D.ph, 0) <> 1 THEN 99 ELSE D.limite_ph_maturado END), 0)
           AS maximo_ph_maturado,
       coalesce(max(CASE WHEN coalesce(D.ph, 0) <> 1 THEN 0 ELSE D.minimo_ph END), 0)
           AS minimo_ph,
       coalesce(min(CASE WHEN coalesce(D.ph, 0) <> 1 THEN 99 ELSE D.limite_ph END), 0)
           AS maximo_ph,
       coalesce(max(L.ativo), 0) AS ativo,
       count(1) AS ordem_exportacao
  FROM zeran_pcp.ordem_producao O
  JOIN zeran_pcp.item_tabela_pcp I ON I.id_tabela_pcp = O.id_tabela_pcp
  JOIN zeran_ven.ordem_venda V ON V.id_ordem_venda = I.id_ordem_venda
  JOIN zeran_pec.destino_abate D ON D.id_destino_abate = V.id_destino_abate
  LEFT JOIN zeran_ven.layout_exp L ON L.id_layout_exp = D.layout_etiqueta
 WHERE O.id_ordem_producao = :id_ordem_producao)";
} // namespace mercadodestino::sql

QSqlRecord lerVerificaDestino(const QSqlDatabase& db, qlonglong idOrdemProducao)
{
    Query q(db, QString::fromUtf8(mercadodestino::sql::Q_VerificaDestino));
    q.bind(QStringLiteral("id_ordem_producao"), idOrdemProducao);
    q.exec();
    return q.next() ? q.record() : QSqlRecord();
}

} // namespace zeran
