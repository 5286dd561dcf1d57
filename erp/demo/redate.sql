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
    UPDATE zeran_pcp.tabela_pcp SET data_programacao = hoje WHERE id_tabela_pcp BETWEEN 1 AND 5;
    UPDATE zeran_pcp.ordem_producao SET data = hoje WHERE id_ordem_producao BETWEEN 1 AND 6;

    -- Activation periods of the demo tables move with their day.
    UPDATE zeran_pcp.historico_horas_tabela_pcp
       SET data_inicio = hoje + data_inicio::time,
           data_fim = CASE WHEN data_fim IS NOT NULL THEN hoje + data_fim::time END
     WHERE id_tabela_pcp BETWEEN 1 AND 5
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
END $$;

COMMIT;
