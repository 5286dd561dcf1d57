-- Moves the demo plant's working day to the server's today, so the list of
-- the demo lines is never empty. Only the demo's own rows are touched, and
-- nothing happens on a database without the demo plant.

SET client_min_messages = warning;
BEGIN;

DO $$
DECLARE
    hoje date := zeran.sysdate()::date;
    desde date;
BEGIN
    IF to_regclass('zeran.demo_plant') IS NULL THEN
        RETURN;
    END IF;
    SELECT data_programacao INTO desde FROM zeran_pcp.tabela_pcp WHERE id_tabela_pcp = 1;
    IF desde IS NULL THEN
        RETURN;
    END IF;

    -- Planning date and order date stay equal.
    UPDATE zeran_pcp.tabela_pcp SET data_programacao = hoje WHERE id_tabela_pcp BETWEEN 1 AND 6;
    UPDATE zeran_pcp.ordem_producao SET data = hoje WHERE id_ordem_producao BETWEEN 1 AND 7;

    -- Activation periods of the demo tables move with their day.
    UPDATE zeran_pcp.historico_horas_tabela_pcp
       SET data_inicio = hoje + data_inicio::time,
           data_fim = CASE WHEN data_fim IS NOT NULL THEN hoje + data_fim::time END
     WHERE id_tabela_pcp BETWEEN 1 AND 6
       AND data_inicio::date = desde;

    -- Slaughter the day before, boxes produced today.
    UPDATE zeran_pec.registro_abate SET data_abate = hoje - 1
     WHERE id_registro_abate IN (1000000000001, 1000000000002);
    UPDATE zeran_pec.carcaca_pesagem SET data_pesagem = hoje - 1 WHERE id_carcaca_pesagem IN (1, 2);
    UPDATE zeran_pec.ordem_compra_gado SET data_abate = hoje - 1 WHERE id_ordem_compra_gado = 1;
    UPDATE zeran_pcp.lote_entrada
       SET data_producao = hoje,
           data_validade = hoje + (data_validade - data_producao),
           data_etiqueta = hoje
     WHERE id_lote_entrada BETWEEN 1 AND 3 AND coalesce(cancelado, 0) = 0;

    -- The export lot was slaughtered two days before, on the slaughter date of its order, and
    -- its chamber loads were opened this morning.
    UPDATE zeran_pcp.ordem_producao SET data_abate = hoje - 2 WHERE id_ordem_producao = 7;
    UPDATE zeran_pec.registro_abate SET data_abate = hoje - 2
     WHERE id_registro_abate BETWEEN 1000000000003 AND 1000000000007;
    UPDATE zeran_pec.carcaca_pesagem SET data_pesagem = hoje - 2 WHERE id_carcaca_pesagem BETWEEN 3 AND 7;
    UPDATE zeran_pec.ordem_compra_gado SET data_abate = hoje - 2 WHERE id_ordem_compra_gado = 2;
    -- Its boxes are known by their quarters (a station may have drawn the same ids before).
    UPDATE zeran_pcp.lote_entrada
       SET data_producao = hoje,
           data_validade = hoje + (data_validade - data_producao),
           data_etiqueta = hoje,
           data_abate = hoje - 2
     WHERE id_lote_entrada IN (SELECT id_lote_entrada FROM zeran_pcp.quarteio
                                WHERE id_quarteio BETWEEN 2 AND 7
                                  AND id_registro_abate BETWEEN 1000000000003 AND 1000000000007)
       AND coalesce(cancelado, 0) = 0;
    UPDATE zeran_pec.historico_abertura_camara
       SET data_abertura_camara = hoje + time '06:00',
           data_fechamento_camara = CASE id_historico_abertura_camara
                                        WHEN 1001 THEN hoje - 2 + time '18:00'
                                        ELSE hoje - 1 + time '14:00' END
     WHERE id_historico_abertura_camara IN (1001, 1002);
END $$;

COMMIT;
