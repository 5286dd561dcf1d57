-- Situation of planning tables as the production list computes it, and
-- activation/deactivation of production entry.
\set ON_ERROR_STOP 1
SET client_min_messages = warning;

INSERT INTO zeran_pcp.tabela_pcp (id_tabela_pcp, id_linha_producao, data_programacao, descricao, situacao,
                                  data_encerramento) VALUES
    (901, 1, current_date, 'NUNCA ATIVADA', 'A', NULL),
    (902, 1, current_date, 'ATIVA', 'A', NULL),
    (903, 1, current_date, 'ATIVA TIPO E', 'A', NULL),
    (904, 1, current_date, 'PARADA', 'A', NULL),
    (905, 1, current_date, 'CONCLUIDA', 'C', NULL),
    (906, 1, current_date, 'ENCERRADA', 'A', localtimestamp(0)),
    (907, 1, current_date, 'REATIVADA', 'A', NULL);
INSERT INTO zeran_pcp.historico_horas_tabela_pcp (id_tabela_pcp, situacao, data_inicio, data_fim) VALUES
    (902, 'A', localtimestamp(0) - interval '2 hours', NULL),
    (903, 'E', localtimestamp(0) - interval '2 hours', NULL),
    (904, 'A', localtimestamp(0) - interval '2 hours', localtimestamp(0) - interval '1 hour'),
    (905, 'A', localtimestamp(0) - interval '2 hours', NULL),
    (907, 'A', localtimestamp(0) - interval '5 hours', localtimestamp(0) - interval '4 hours'),
    (907, 'A', localtimestamp(0) - interval '1 hours', NULL);

DO $$
DECLARE
    r record;
BEGIN
    FOR r IN
        SELECT v.*, pkg_historico_horas_tabela_pcp.situacao_tabela_pcp(v.id) AS got_t,
               pkg_historico_horas_tabela_pcp.situacao_historico(v.id) AS got_h
          FROM (VALUES (901, 'Programada', 'N'),
                       (902, 'Iniciada',   'A'),
                       (903, 'Iniciada',   'E'),
                       (904, 'Iniciada',   'S'),
                       (905, 'Finalizada', 'A'),
                       (906, 'Finalizada', 'N'),
                       (907, 'Iniciada',   'A')) v(id, sit_tabela, sit_hist)
    LOOP
        ASSERT r.got_t = r.sit_tabela, format('%s: tabela %s, expected %s', r.id, r.got_t, r.sit_tabela);
        ASSERT r.got_h = r.sit_hist, format('%s: historico %s, expected %s', r.id, r.got_h, r.sit_hist);
    END LOOP;
    ASSERT pkg_historico_horas_tabela_pcp.situacao_tabela_pcp(99999) IS NULL;
    -- the list reads the first 30 characters / the first character
    ASSERT length(pkg_historico_horas_tabela_pcp.situacao_historico(901)) = 1;
END $$;

-- Deactivation closes the open period with its reason; the next call opens
-- a new one; a never-activated table gets its first period.
SELECT pkg_historico_horas_tabela_pcp.ativa_desativa(902, 'Produção Finalizada', 'E');
SELECT pkg_historico_horas_tabela_pcp.ativa_desativa(901, NULL, 'E');
DO $$
BEGIN
    ASSERT pkg_historico_horas_tabela_pcp.situacao_historico(902) = 'S';
    ASSERT (SELECT motivo_parada FROM zeran_pcp.historico_horas_tabela_pcp
             WHERE id_tabela_pcp = 902 AND data_fim IS NOT NULL) = 'Produção Finalizada';
    ASSERT pkg_historico_horas_tabela_pcp.situacao_historico(901) = 'E';
    ASSERT pkg_historico_horas_tabela_pcp.situacao_tabela_pcp(901) = 'Iniciada';
    ASSERT (SELECT count(*) FROM zeran_pcp.historico_horas_tabela_pcp
             WHERE id_tabela_pcp IN (901, 902) AND data_fim IS NULL) = 1;
END $$;
SELECT pkg_historico_horas_tabela_pcp.ativa_desativa(902, NULL, 'A');
DO $$
BEGIN
    ASSERT pkg_historico_horas_tabela_pcp.situacao_historico(902) = 'A';
    BEGIN
        PERFORM pkg_historico_horas_tabela_pcp.ativa_desativa(99999, 'x', 'E');
        RAISE EXCEPTION 'unknown table accepted';
    EXCEPTION WHEN raise_exception THEN
        ASSERT SQLERRM LIKE 'Tabela PCP%', SQLERRM;
    END;
END $$;

-- The production list's situation rule over these functions: with the
-- letter 'N' for never-activated tables the IN tests stay two-valued.
DO $$
DECLARE
    r record;
BEGIN
    FOR r IN
        SELECT id, esperado,
               CASE WHEN d = 'Programada' AND h NOT IN ('A', 'E', 'S') THEN 'Programada'
                    WHEN h IN ('A', 'E') THEN 'Ativa'
                    WHEN h NOT IN ('A', 'E') THEN 'Desativada'
                    ELSE d END AS situacao_op
          FROM (SELECT v.id, v.esperado,
                       substr(pkg_historico_horas_tabela_pcp.situacao_tabela_pcp(v.id), 1, 30) d,
                       substr(pkg_historico_horas_tabela_pcp.situacao_historico(v.id), 1, 1) h
                  FROM (VALUES (903, 'Ativa'), (904, 'Desativada'), (907, 'Ativa')) v(id, esperado)) x
    LOOP
        ASSERT r.situacao_op = r.esperado, format('%s: %s', r.id, r.situacao_op);
    END LOOP;
    ASSERT (SELECT CASE WHEN pkg_historico_horas_tabela_pcp.situacao_tabela_pcp(906) = 'Programada'
                         AND pkg_historico_horas_tabela_pcp.situacao_historico(906) NOT IN ('A', 'E', 'S')
                        THEN 'Programada' ELSE 'outra' END) = 'outra';
END $$;

-- Shift visibility: the table's own line sees it.
DO $$
BEGIN
    ASSERT pkg_linha_producao.visualizaopturno(901, 1, 'M') = 1;
    ASSERT pkg_linha_producao.visualizaopturno(901, 2, 'M') = 0;
    ASSERT pkg_linha_producao.visualizaopturno(99999, 1, 'M') IS NULL;
END $$;
