-- What the library's sessions may do once they run SET ROLE zeran_user.
-- Login roles are members of zeran_user; the role has no password (the
-- membership decides).

DO $$
DECLARE
    s text;
BEGIN
    FOREACH s IN ARRAY ARRAY['zeran', 'zeran_fis', 'zeran_rh', 'zeran_mat', 'zeran_pcp', 'zeran_pec', 'zeran_ven',
                             'pkg_zeran', 'pkg_rpl', 'pkg_erro', 'pkg_inconsistencia_contabil',
                             'pkg_historico_horas_tabela_pcp', 'pkg_linha_producao', 'pkg_lote_entrada',
                             'pkg_item_recepcao_produto', 'pkg_conta_corrente_lote',
                             'pkg_regra_quarteio_automatico', 'pkg_quarteio', 'pkg_pallet',
                             'pkg_parametro_balanca_item', 'pkg_pesagem_desossa', 'pkg_item_pedido_lote',
                             'pkg_layout_exp']
    LOOP
        EXECUTE format('GRANT USAGE ON SCHEMA %I TO zeran_user', s);
        EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %I TO zeran_user', s);
        EXECUTE format('GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA %I TO zeran_user', s);
        EXECUTE format('GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA %I TO zeran_user', s);
    END LOOP;
END $$;

-- Session-private rows are reached through their views only.
REVOKE ALL ON zeran.sessao_clausula_in, zeran.sessao_zeran_session,
              zeran_fis.sessao_inconsistencia_contabilizacao FROM zeran_user;
REVOKE ALL ON FUNCTION zeran.limpa_sessoes_encerradas() FROM zeran_user;

-- The version table is the installer's business.
REVOKE INSERT, UPDATE, DELETE ON zeran.schema_version FROM zeran_user;

-- Master data and configuration the library only reads.
REVOKE INSERT, UPDATE, DELETE ON
    zeran.config_zeran, zeran.usuario_empresa, zeran_fis.empresa, zeran_rh.funcionario,
    zeran_pcp.parametros, zeran_pcp.parametro_balanca, zeran_pcp.balanca,
    zeran_pcp.linha_producao, zeran_pcp.usuario_linha_producao, zeran_pcp.lote_entrada_exclusao
    FROM zeran_user;
