-- What the library's session must find: every sequence usable, the tables
-- its first queries join (even when empty), and every server routine
-- executable, all under the application role.
\set ON_ERROR_STOP 1
SET client_min_messages = warning;
SET SESSION AUTHORIZATION operador;
SET ROLE zeran_user;

DO $$
DECLARE
    s text;
    a bigint;
    b bigint;
BEGIN
    FOREACH s IN ARRAY ARRAY[
        'zeran_pec.sq_pesagem_desossa', 'zeran_pec.sq_pesagem_desossa_log', 'zeran_pec.sq_entrada_desossa_retorno',
        'zeran_pcp.sq_lote_entrada', 'zeran_pcp.sq_numero_caixa', 'zeran_pcp.sq_quarteio',
        'zeran_pcp.sq_lote_entrada_lote_abate', 'zeran_pcp.sq_producao_automatica',
        'zeran_pcp.sq_arquivos_grf_impressao', 'zeran_pcp.sq_controle_parada_producao',
        'zeran_ven.sq_conta_corrente_produto', 'zeran_ven.sq_item_recepcao_produto']
    LOOP
        a := nextval(s);
        b := nextval(s);
        ASSERT b > a, s;
    END LOOP;
END $$;

DO $$
DECLARE
    t text;
BEGIN
    FOREACH t IN ARRAY ARRAY[
        'zeran.config_zeran', 'zeran.clausula_in', 'zeran.zeran_session', 'zeran.dual', 'zeran.all_users',
        'zeran_fis.empresa', 'zeran_fis.inconsistencia_contabilizacao', 'zeran_rh.funcionario',
        'zeran_mat.almoxarifado', 'zeran_mat.endereco_almoxarifado', 'zeran_mat.material',
        'zeran_mat.tipo_movimentacao', 'zeran_mat.parametro_materiais', 'zeran_mat.camara',
        'zeran_pcp.processo', 'zeran_pcp.linha_producao_processo', 'zeran_pcp.local_producao',
        'zeran_pcp.local_producao_usuario', 'zeran_pcp.ordem_producao_terminal', 'zeran_pcp.item_tabela_pcp',
        'zeran_pcp.quarteio', 'zeran_pcp.lote_entrada', 'zeran_pcp.parametro_lote', 'zeran_pcp.recipiente_industrial',
        'zeran_pcp.controle_parada_producao', 'zeran_pcp.pacote_grf', 'zeran_pcp.arquivos_grf',
        'zeran_pcp.arquivos_grf_impressao', 'zeran_pcp.v_hist_bloqueio_lote_entrada', 'zeran_pcp.segunda_via',
        'zeran_pcp.etiqueta_interna', 'zeran_pcp.lote_entrada_lote_abate', 'zeran_pcp.producao_automatica',
        'zeran_pcp.prateleira', 'zeran_pcp.item_prateleira', 'zeran_pcp.conta_corrente_lote',
        'zeran_pcp.recepcao_item_rastreado', 'zeran_pcp.parametro_lote_usuario', 'zeran_pcp.parametro_lote_especie',
        'zeran_pcp.familia_composicao_produto', 'zeran_pcp.grupo_materia_prima', 'zeran_pcp.parametros_produto_retorno',
        'zeran_pcp.categoria_parada', 'zeran_pcp.categoria_parada_motivo', 'zeran_pcp.motivo_segunda_via',
        'zeran_pec.pesagem_desossa', 'zeran_pec.pesagem_desossa_log', 'zeran_pec.pesagem_desossa_saida_auto',
        'zeran_pec.entrada_desossa_retorno', 'zeran_pec.registro_abate', 'zeran_pec.lote_abate',
        'zeran_pec.destino_abate', 'zeran_pec.destino_abate_procedencia', 'zeran_pec.destino_abate_motivo',
        'zeran_pec.historico_anomalia', 'zeran_pec.historico_abertura_camara',
        'zeran_pec.historico_abertura_camara_item', 'zeran_pec.dia', 'zeran_pec.idade', 'zeran_pec.especie_gado',
        'zeran_pec.qualidade_carcaca', 'zeran_pec.tipificacao_gado', 'zeran_pec.parametros',
        'zeran_pec.carcaca_pesagem', 'zeran_pec.ordem_compra_gado',
        'zeran_ven.produto', 'zeran_ven.layout_exp', 'zeran_ven.layout_exp_registro', 'zeran_ven.layout_exp_campo',
        'zeran_ven.layout_exp_grf', 'zeran_ven.ordem_venda', 'zeran_ven.recepcao_produto',
        'zeran_ven.item_recepcao_produto', 'zeran_ven.item_recepcao_material', 'zeran_ven.item_pedido_lote',
        'zeran_ven.parametros', 'zeran_ven.produto_pcp', 'zeran_ven.composicao', 'zeran_ven.composicao_rastreabilidade',
        'zeran_ven.ficha_tecnica_item', 'zeran_ven.ficha_tecnica_item_sub', 'zeran_ven.conta_corrente_produto',
        'zeran_ven.linha']
    LOOP
        ASSERT has_table_privilege(t, 'SELECT'), 'not readable: ' || t;
        EXECUTE format('SELECT count(*) FROM %s', t);
    END LOOP;
END $$;

-- Upper-case spellings reach the same objects.
SELECT count(*) FROM ZERAN_PCP.LOTE_ENTRADA WHERE CANCELADO = 0;
SELECT PKG_ZERAN.GET_EMPRESA(), ZERAN.PERMISSAO_EMPRESA(1);

DO $$
DECLARE
    f text;
BEGIN
    FOREACH f IN ARRAY ARRAY[
        'zeran.sysdate()', 'zeran.usuario()', 'zeran.set_nls_parameters()', 'zeran.permissao_empresa(numeric)',
        'zeran.diferenca_data_hora(timestamp, timestamp)', 'zeran.horas(numeric)',
        'zeran.insere_clausula_in(numeric, text)',
        'pkg_zeran.set_empresa(numeric)', 'pkg_zeran.get_empresa()', 'pkg_zeran.get_no_insert()',
        'pkg_zeran.get_no_update()', 'pkg_zeran.get_no_delete()', 'pkg_erro.mensagem_erro(text)',
        'pkg_inconsistencia_contabil.grava_inconsistencia()', 'pkg_inconsistencia_contabil.zera_inconsistencia()',
        'pkg_historico_horas_tabela_pcp.situacao_tabela_pcp(numeric)',
        'pkg_historico_horas_tabela_pcp.situacao_historico(numeric)',
        'pkg_historico_horas_tabela_pcp.ativa_desativa(numeric, text, text)',
        'pkg_linha_producao.visualizaopturno(numeric, numeric, text)',
        'pkg_lote_entrada.gera_numero_caixa(numeric)',
        'pkg_lote_entrada.incluir_conta_corrente(timestamp, text, numeric, numeric, numeric, numeric, text, numeric, numeric, numeric, numeric, numeric, numeric, numeric, numeric, numeric, numeric, text, numeric)',
        'pkg_conta_corrente_lote.incluir(numeric, numeric, numeric, numeric, text, date, numeric, numeric, numeric, text, text, numeric)',
        'pkg_quarteio.gerar_quarteio_automatico(numeric, numeric, numeric, numeric)',
        'pkg_quarteio.estornar_quarteio_automatico(numeric, numeric)',
        'pkg_regra_quarteio_automatico.produto_quarteio_automatico(numeric)',
        'pkg_pallet.desmontar_pallet(numeric, numeric)',
        'pkg_parametro_balanca_item.setar_porta_serial_balanca(numeric, text)',
        'pkg_pesagem_desossa.inserir_registro_capote(numeric)',
        'zeran_pec.desclassifica_destino_abate(numeric, numeric)',
        'zeran_ven.peso_bruto_produto(numeric, numeric, numeric, numeric)',
        'pkg_item_pedido_lote.atualiza_item_pedido(numeric)',
        'pkg_item_recepcao_produto.gera_numero_caixa(numeric)',
        'pkg_layout_exp.setar_data_utilizacao(numeric)',
        'zeran.to_char_nls(numeric, text, text)', 'zeran.to_char_nls(double precision, text, text)',
        'pkg_rpl.enable_replication_mode()', 'pkg_rpl.disable_replication_mode()']
    LOOP
        ASSERT has_function_privilege(f, 'EXECUTE'), 'not executable: ' || f;
    END LOOP;
    -- the clean-up that may delete other sessions' rows is not the library's to call
    ASSERT NOT has_function_privilege('zeran.limpa_sessoes_encerradas()', 'EXECUTE');
END $$;
