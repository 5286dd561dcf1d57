-- The list calls these three for every order row. Their parameters are
-- numeric (as the ERP calls them) while the ids are bigint: comparing the
-- column with the parameter cast the column, so no index served and each
-- call read the whole history. The parameter is cast instead, and the keys'
-- indexes answer whatever the plant's history.
CREATE OR REPLACE FUNCTION pkg_historico_horas_tabela_pcp.situacao_tabela_pcp(p_id_tabela_pcp numeric) RETURNS text
    LANGUAGE sql STABLE
    AS $$
        SELECT CASE
                 WHEN t.situacao = 'C' OR t.data_encerramento IS NOT NULL THEN 'Finalizada'
                 WHEN EXISTS (SELECT 1 FROM zeran_pcp.historico_horas_tabela_pcp h
                               WHERE h.id_tabela_pcp = t.id_tabela_pcp) THEN 'Iniciada'
                 ELSE 'Programada'
               END
          FROM zeran_pcp.tabela_pcp t
         WHERE t.id_tabela_pcp = p_id_tabela_pcp::bigint
    $$;

CREATE OR REPLACE FUNCTION pkg_historico_horas_tabela_pcp.situacao_historico(p_id_tabela_pcp numeric) RETURNS text
    LANGUAGE sql STABLE
    AS $$
        SELECT coalesce(
                 (SELECT CASE WHEN h.data_fim IS NULL THEN h.situacao ELSE 'S' END
                    FROM zeran_pcp.historico_horas_tabela_pcp h
                   WHERE h.id_tabela_pcp = p_id_tabela_pcp::bigint
                   ORDER BY h.data_fim IS NULL DESC, h.data_inicio DESC, h.id_historico_horas_tabela_pcp DESC
                   LIMIT 1),
                 'N')
    $$;

CREATE OR REPLACE FUNCTION pkg_linha_producao.visualizaopturno(
        p_id_tabela_pcp numeric, p_id_linha_producao numeric, p_tipo text) RETURNS integer
    LANGUAGE sql STABLE
    AS $$
        SELECT CASE WHEN t.id_linha_producao = p_id_linha_producao THEN 1 ELSE 0 END
          FROM zeran_pcp.tabela_pcp t
         WHERE t.id_tabela_pcp = p_id_tabela_pcp::bigint
    $$;
