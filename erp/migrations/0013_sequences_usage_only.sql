-- The library only draws numbers from the sequences (nextval). UPDATE would
-- also let a station's session set one back with setval and hand out box
-- numbers, weighing and movement ids that already exist; SELECT (reading a
-- sequence as a table) nothing needs. USAGE alone allows nextval and
-- currval. No routine sets a sequence, so none needs a definer's right.
--
-- No default privileges grant anything on new sequences: a migration that
-- creates one grants USAGE on it itself (tests/erp/sequence_rights.sql
-- checks every sequence of the ERP's schemas).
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
        EXECUTE format('REVOKE SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA %I FROM zeran_user', s);
        EXECUTE format('GRANT USAGE ON ALL SEQUENCES IN SCHEMA %I TO zeran_user', s);
    END LOOP;
END $$;
