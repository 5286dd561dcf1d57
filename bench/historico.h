#pragma once
// A plant's history for the database benches, day by day before today, written as the superuser
// with the triggers off (generating history is not what is measured):
//   - production: planning tables with their activation history and items, orders shared out
//     among the stations, and weighings, on the plant's lines (the last one industrialised);
//   - slaughter: the day's carcasses (lots, weighings, slaughter records with their age class),
//     the chamber openings that matured them with each carcass's pH, the anomalies found on
//     some, the quarters cut from each with their boxes, and traced reception items with boxes.
// Box numbers repeat every few weeks, as a box number sequence does over the years.

#include "bench/benchcomum.h"

#include <QSqlDatabase>
#include <QString>

namespace zeran::bench {

struct Planta
{
    int linhas = 3;
    int ordensPorDia = 20;
    int pesagensPorOrdem = 300;
    int itensPorTabela = 15;
    int estacoes = 5;
    int abatesPorDia = 800;    // carcasses
    int carcacasPorLote = 40;  // slaughter lots of the day
    int camarasPorDia = 10;    // chamber openings
    int anomaliaACada = 20;    // one carcass in this many has an anomaly
    int quartosPorCarcaca = 4; // quarters, each in a box of its own
    int recebidosPorDia = 100; // traced reception items
};

// The lines, sale order and stations the production history points at.
inline void mestresProducao(QSqlDatabase& db, const Planta& p)
{
    exec(db,
         QStringLiteral("INSERT INTO zeran_pcp.linha_producao (id_linha_producao, codigo_empresa, "
                        "descricao, ativa, tipo_processo) "
                        "SELECT 100 + l, 1, 'LINHA ' || l, 1, "
                        "CASE WHEN l = %1 THEN 'I' ELSE 'D' END FROM generate_series(1, %1) l")
             .arg(p.linhas));
    exec(db, QStringLiteral("INSERT INTO zeran_ven.ordem_venda (id_ordem_venda) VALUES (900001)"));
    exec(db, QStringLiteral("INSERT INTO zeran_pcp.parametro_balanca (id_parametro_balanca, "
                            "codigo_empresa, estacao) "
                            "SELECT 900 + s, 1, 'ESTACAO9' || s FROM generate_series(1, %1) s")
                 .arg(p.estacoes - 1));
}

// Days [from, to) before today.
inline void historicoProducao(QSqlDatabase& db, const Planta& p, int from, int to)
{
    const QString range = QStringLiteral("generate_series(%1, %2)").arg(from).arg(to - 1);
    exec(db, QStringLiteral(
                 "INSERT INTO zeran_pcp.tabela_pcp (id_tabela_pcp, id_linha_producao, "
                 "data_programacao, operacao, descricao, origem, prioridade) "
                 "SELECT 1000000 + d * 10 + l, 100 + l, current_date - d, 'N', 'HISTORICO', 'D', 1 "
                 "FROM %1 d, generate_series(1, %2) l")
                 .arg(range)
                 .arg(p.linhas));
    // Started, stopped for a break, active again; the oldest days closed.
    exec(db, QStringLiteral("INSERT INTO zeran_pcp.historico_horas_tabela_pcp (id_tabela_pcp, "
                            "situacao, data_inicio, data_fim) "
                            "SELECT 1000000 + d * 10 + l, s.situacao, "
                            "current_date - d + s.inicio, "
                            "CASE WHEN d > 0 OR s.situacao <> 'A' OR s.inicio < interval '9 h' "
                            "THEN current_date - d + s.inicio + interval '2 h' END "
                            "FROM %1 d, generate_series(1, %2) l, "
                            "(VALUES ('A', interval '6 h'), ('S', interval '8 h'), "
                            "('A', interval '10 h')) s(situacao, inicio)")
                 .arg(range)
                 .arg(p.linhas));
    exec(db, QStringLiteral("INSERT INTO zeran_pcp.item_tabela_pcp (id_item_tabela_pcp, "
                            "id_tabela_pcp, sequencial_produto, id_ordem_venda) "
                            "SELECT (1000000 + d * 10 + l) * 100 + i, 1000000 + d * 10 + l, 1, "
                            "CASE WHEN i % 3 = 0 THEN 900001 END "
                            "FROM %1 d, generate_series(1, %2) l, generate_series(1, %3) i")
                 .arg(range)
                 .arg(p.linhas)
                 .arg(p.itensPorTabela));
    exec(db,
         QStringLiteral("INSERT INTO zeran_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, "
                        "id_procedencia, codigo_empresa, data, quantidade, situacao, "
                        "codigo_unidade_medida, sequencial_produto) "
                        "SELECT 10000000 + (d * 10 + l) * 100 + o, 1000000 + d * 10 + l, 1, 1, "
                        "current_date - d, 1000, CASE WHEN d > 0 THEN 'A' ELSE 'N' END, 'KG', 1 "
                        "FROM %1 d, generate_series(1, %2) l, generate_series(1, %3) o")
             .arg(range)
             .arg(p.linhas)
             .arg(p.ordensPorDia));
    // Each order belongs to one station; ESTACAO01 (id 1) has every fifth.
    exec(db, QStringLiteral("INSERT INTO zeran_pcp.ordem_producao_terminal "
                            "(id_ordem_producao, id_parametro_balanca) "
                            "SELECT 10000000 + (d * 10 + l) * 100 + o, "
                            "CASE WHEN o % %4 = 0 THEN 1 ELSE 900 + o % %4 END "
                            "FROM %1 d, generate_series(1, %2) l, generate_series(1, %3) o")
                 .arg(range)
                 .arg(p.linhas)
                 .arg(p.ordensPorDia)
                 .arg(p.estacoes));
    exec(db,
         QStringLiteral("INSERT INTO zeran_pec.pesagem_desossa (numero, peso, id_ordem_producao, "
                        "sequencial_produto, data_movimento) "
                        "SELECT n, 20.5, 10000000 + (d * 10 + l) * 100 + o, 1, current_date - d "
                        "FROM %1 d, generate_series(1, %2) l, generate_series(1, %3) o, "
                        "generate_series(1, %4) n")
             .arg(range)
             .arg(p.linhas)
             .arg(p.ordensPorDia)
             .arg(p.pesagensPorOrdem));
}

// The origins, chambers and anomaly motives the slaughter history points at (ids 7100 and up,
// kept apart from any plant's own).
inline void mestresAbate(QSqlDatabase& db)
{
    exec(db, QStringLiteral("INSERT INTO zeran_pec.destino_abate (id_destino_abate, sigla, "
                            "descricao, mercado_interno, tipo_destino) "
                            "SELECT 7100 + o, 'P' || o, 'PROCEDENCIA ' || o, 0, 'P' "
                            "FROM generate_series(1, 3) o"));
    exec(db,
         QStringLiteral("INSERT INTO zeran_mat.camara (id_camara, numero_camara, descricao) "
                        "SELECT 7100 + c, 70 + c, 'CAMARA ' || c FROM generate_series(1, 10) c"));
}

// Days [from, to) before today. Ids are derived from the day and the carcass's place in it, so
// any range of days can be added in any order.
inline void historicoAbate(QSqlDatabase& db, const Planta& p, int from, int to)
{
    const QString range = QStringLiteral("generate_series(%1, %2)").arg(from).arg(to - 1);
    const QString carcacas =
        QStringLiteral("%1 d, generate_series(0, %2) k").arg(range).arg(p.abatesPorDia - 1);
    const int lotes = (p.abatesPorDia + p.carcacasPorLote - 1) / p.carcacasPorLote;
    exec(db, QStringLiteral("INSERT INTO zeran_pec.lote_abate (id_lote_abate, numero_lote, "
                            "sequencia, id_destino_abate) "
                            "SELECT 20000000 + d * 100 + l, l + 1, 1, 7101 + (d + l) % 3 "
                            "FROM %1 d, generate_series(0, %2) l")
                 .arg(range)
                 .arg(lotes - 1));
    exec(db, QStringLiteral("INSERT INTO zeran_pec.carcaca_pesagem (id_carcaca_pesagem, "
                            "id_lote_abate, peso, data_pesagem) "
                            "SELECT 2000000000 + d * 1000 + k, 20000000 + d * 100 + k / %2, "
                            "240 + k % 30, current_date - d + interval '7 h' "
                            "FROM %1")
                 .arg(carcacas)
                 .arg(p.carcacasPorLote));
    exec(db, QStringLiteral(
                 "INSERT INTO zeran_pec.registro_abate (id_registro_abate, id_carcaca_pesagem, "
                 "id_lote_abate, data_abate, id_especie, id_tipificacao, id_qualidade, "
                 "resultado_classificacao, id_idade, classificacao_chile_a, classificacao_chile_b, "
                 "sequencia_abate, numero_brinco, id_dia, cracha, codigo_empresa) "
                 "SELECT 2000000000 + d * 1000 + k, 2000000000 + d * 1000 + k, "
                 "20000000 + d * 100 + k / %2, current_date - d, 1, 1, 1, "
                 "CASE WHEN k % 9 = 0 THEN 'NR' ELSE 'EX' END, 1 + k % 2, 'V', 'V', k + 1, "
                 "lpad((d * 1000 + k)::text, 15, '0'), 1, lpad((k + 1)::text, 4, '0'), 1 "
                 "FROM %1")
                 .arg(carcacas)
                 .arg(p.carcacasPorLote));
    // The day's carcasses go into the day's chambers, closed in the evening and opened a day and
    // a half later; every other chamber matures.
    exec(db, QStringLiteral("INSERT INTO zeran_pec.historico_abertura_camara "
                            "(id_historico_abertura_camara, id_camara, data_abertura_camara, "
                            "data_fechamento_camara, maturacao) "
                            "SELECT 3000000 + d * 100 + c, 7101 + c % 10, "
                            "current_date - d + interval '18 h' + interval '36 h', "
                            "current_date - d + interval '18 h', c % 2 "
                            "FROM %1 d, generate_series(0, %2) c")
                 .arg(range)
                 .arg(p.camarasPorDia - 1));
    exec(db, QStringLiteral("INSERT INTO zeran_pec.historico_abertura_camara_item "
                            "(id_historico_abertura_camara, id_registro_abate, "
                            "resultado_classificacao, valor_ph) "
                            "SELECT 3000000 + d * 100 + k % %2, 2000000000 + d * 1000 + k, "
                            "CASE WHEN k % 9 = 0 THEN 'NR' ELSE 'EX' END, 5.4 + (k % 7) / 10.0 "
                            "FROM %1")
                 .arg(carcacas)
                 .arg(p.camarasPorDia));
    exec(db, QStringLiteral("INSERT INTO zeran_pec.historico_anomalia (id_registro_abate, banda, "
                            "motivo_desclassificacao) "
                            "SELECT 2000000000 + d * 1000 + k, "
                            "(ARRAY['A', 'B', 'AB'])[1 + k % 3], "
                            "(ARRAY['CONTUSAO', 'ABSCESSO', 'HEMATOMA'])[1 + (d + k) % 3] "
                            "FROM %1 WHERE k % %2 = 0")
                 .arg(carcacas)
                 .arg(p.anomaliaACada));
    // The quarters and their boxes, long consumed by the deboning.
    const QString quartos =
        QStringLiteral("%1, generate_series(0, %2) j").arg(carcacas).arg(p.quartosPorCarcaca - 1);
    const QString idQuarto =
        QStringLiteral("(100000000 + (d * 1000 + k) * %1 + j)").arg(p.quartosPorCarcaca);
    exec(db, QStringLiteral("INSERT INTO zeran_pcp.lote_entrada (id_lote_entrada, numero_caixa, "
                            "data_producao, sequencial_produto, peso, codigo_almoxarifado, "
                            "cancelado, expedido, quarteio, desossa, origem, data_etiqueta) "
                            "SELECT %2, 'Q' || lpad((%2 % 200000)::text, 7, '0'), "
                            "current_date - d, 2, 60, 10, 1, 0, 1, 1, 'QA', current_date - d "
                            "FROM %1")
                 .arg(quartos, idQuarto));
    exec(db, QStringLiteral("INSERT INTO zeran_pcp.quarteio (id_quarteio, id_lote_entrada, "
                            "id_registro_abate, tipo_peca, banda, id_carcaca_pesagem, origem, "
                            "codigo_almoxarifado, sequencial_produto, data_movimentacao, peso) "
                            "SELECT %2, %2, 2000000000 + d * 1000 + k, 1 + j / 2, 1 + j % 2, "
                            "2000000000 + d * 1000 + k, 'D', 10, 2, current_date - d, 60 "
                            "FROM %1")
                 .arg(quartos, idQuarto));
    // Traced pieces received from other plants, a reception a day.
    exec(db, QStringLiteral("INSERT INTO zeran_ven.recepcao_produto (id_recepcao_produto, "
                            "codigo_empresa, tipo_recepcao, id_destino_abate, data_recebimento) "
                            "SELECT 5000000 + d, 1, 'R', 7101 + d % 3, current_date - d FROM %1 d")
                 .arg(range));
    const QString recebidos =
        QStringLiteral("%1 d, generate_series(0, %2) i").arg(range).arg(p.recebidosPorDia - 1);
    exec(db,
         QStringLiteral("INSERT INTO zeran_ven.item_recepcao_produto "
                        "(id_item_recepcao_produto, id_recepcao_produto, sequencial_produto, "
                        "peso, numero_caixa, data_producao) "
                        "SELECT 50000000 + d * 1000 + i, 5000000 + d, 2, 25, "
                        "'R' || lpad(((d * 1000 + i) % 200000)::text, 7, '0'), current_date - d "
                        "FROM %1")
             .arg(recebidos));
    exec(db, QStringLiteral("INSERT INTO zeran_pcp.recepcao_item_rastreado "
                            "(id_recepcao_item_rastreado, id_recepcao_produto, "
                            "id_item_recepcao_produto, data_abate, maturacao_sanitaria, valor_ph) "
                            "SELECT 50000000 + d * 1000 + i, 5000000 + d, 50000000 + d * 1000 + i, "
                            "current_date - d - 2, 48, 5.6 "
                            "FROM %1")
                 .arg(recebidos));
    exec(db, QStringLiteral("INSERT INTO zeran_pcp.lote_entrada (id_lote_entrada, numero_caixa, "
                            "data_producao, sequencial_produto, peso, codigo_almoxarifado, "
                            "cancelado, expedido, id_item_recepcao_produto, origem, "
                            "data_etiqueta) "
                            "SELECT 600000000 + d * 1000 + i, "
                            "'R' || lpad(((d * 1000 + i) % 200000)::text, 7, '0'), "
                            "current_date - d, 2, 25, 10, 1, 0, 50000000 + d * 1000 + i, 'R', "
                            "current_date - d "
                            "FROM %1")
                 .arg(recebidos));
}

} // namespace zeran::bench
