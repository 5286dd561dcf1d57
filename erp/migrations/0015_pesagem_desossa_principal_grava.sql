-- The station's recording block: one weighed piece becomes stock in one
-- call. In order: the composite box it came from is consumed (with its exit
-- movement), the quarter and its new box are created for a quartered carcass
-- piece (or the hook tare is written on the box), the weighing is inserted
-- (its own trigger posts its movements), and the box the weighing consumed
-- is cancelled.
--
-- Called with named notation only, so an argument can neither go missing
-- nor land in another's column: no parameter has a default. Every id comes
-- from the caller; nothing is drawn here. It runs in the caller's
-- transaction, so a failing step leaves nothing of the call.
--
-- The wraps the ERP's block applied to what it inserted stay here: an
-- explicit NULL would override the column defaults.
CREATE FUNCTION pkg_pesagem_desossa.principal_grava(
        -- the weighing
        p_numero integer,
        p_peso numeric,
        p_id_pesagem_desossa bigint,
        p_id_ordem_producao bigint,
        p_id_qualidade_carcaca bigint,
        p_id_tipificacao_gado bigint,
        p_id_especie_gado bigint,
        p_usuario text,
        p_sequencial_produto bigint,
        p_id_parametro_lote bigint,
        p_data_movimento timestamp,
        p_id_local_producao bigint,
        p_forma_entrada text,
        p_id_lote_entrada bigint,
        p_id_endereco_almoxarifado bigint,
        p_id_registro_abate bigint,
        p_etiqueta_rastreabilidade text,
        p_banda integer,
        p_tara_gancheira numeric,
        p_tara_carretilha numeric,
        p_tara_gancheira_produto numeric,
        p_tara_carretilha_produto numeric,
        p_nome_terminal text,
        p_id_recipiente_industrial bigint,
        p_peso_recipiente numeric,
        p_qtde_vara numeric,
        p_tara_total_vara numeric,
        p_tara_balancim numeric,
        -- the composite box the piece came from
        p_produto_composto integer,
        p_id_lote_entrada_composto bigint,
        p_especie_movimento_composicao text,
        p_peso_composicao numeric,
        p_tipo_movimento_composicao integer,
        p_numero_caixa_composicao text,
        p_id_parametro_lote_composicao bigint,
        p_quantidade_composicao numeric,
        p_id_linha_producao_composicao bigint,
        p_codigo_almoxarifado_composicao integer,
        -- the quarter and its new box (p_id_lote_entrada is the new box's id)
        p_insere_quarteio integer,
        p_id_quarteio bigint,
        p_codigo_almoxarifado integer,
        p_id_endereco_almoxarifado_abate bigint,
        p_tipo_peca integer,
        p_id_carcaca_pesagem bigint,
        p_tara numeric,
        p_id_linha_producao bigint,
        p_id_tabela_pcp_tendal bigint,
        p_numero_caixa text,
        p_tipo_movimento integer,
        p_especie_movimento text,
        p_data_validade date,
        p_tara_total numeric,
        p_tara_embalagem numeric,
        p_tara_caixa numeric,
        p_codigo_sif text,
        -- the hook tare written on the box, when no quarter is created
        p_atualiza_tara_gancheira integer)
    RETURNS void
    LANGUAGE plpgsql VOLATILE
    AS $$
DECLARE
    v_agora timestamp(0) := zeran.sysdate();
BEGIN
    IF p_produto_composto = 1 THEN
        UPDATE zeran_pcp.lote_entrada SET cancelado = 1 WHERE id_lote_entrada = p_id_lote_entrada_composto;
        PERFORM pkg_lote_entrada.incluir_conta_corrente(
            v_agora, p_especie_movimento_composicao, p_id_lote_entrada_composto, p_peso_composicao,
            p_sequencial_produto, p_tipo_movimento_composicao, p_numero_caixa_composicao, 0, 0, 0,
            pkg_zeran.get_empresa(), p_id_parametro_lote_composicao, p_quantidade_composicao,
            p_id_linha_producao_composicao, p_codigo_almoxarifado_composicao, 0, 0, 'S', NULL);
    END IF;

    IF p_insere_quarteio = 1 THEN
        INSERT INTO zeran_pcp.quarteio
               (id_quarteio, codigo_almoxarifado, id_endereco_almoxarifado, sequencial_produto,
                id_registro_abate, banda, tipo_peca, id_carcaca_pesagem, data_movimentacao, peso, tara,
                usuario_criacao, id_linha_producao, forma_pesagem, origem, nome_terminal, id_tabela_pcp)
        VALUES (p_id_quarteio, p_codigo_almoxarifado,
                coalesce(p_id_endereco_almoxarifado_abate, p_id_endereco_almoxarifado), p_sequencial_produto,
                p_id_registro_abate, p_banda, p_tipo_peca, p_id_carcaca_pesagem, v_agora, p_peso, p_tara,
                zeran.usuario(), p_id_linha_producao, 'Q', 'D', p_nome_terminal, p_id_tabela_pcp_tendal);
        INSERT INTO zeran_pcp.lote_entrada
               (id_lote_entrada, numero_caixa, data_producao, data_impressa, sequencial_produto, peso,
                tipo_movimento, especie_movimento, data_validade, quantidade, tipo_embalagem, tara_total,
                tara_embalagem, tara_caixa, reimpressao, producao, reprocessamento, codigo_sif,
                codigo_almoxarifado, id_endereco_almoxarifado, quarteio, desossa, origem, liberado,
                data_etiqueta, nome_terminal, id_tabela_pcp)
        VALUES (p_id_lote_entrada, p_numero_caixa, v_agora::date, v_agora::date, p_sequencial_produto, p_peso,
                p_tipo_movimento, p_especie_movimento, p_data_validade, 1, 1, p_tara_total,
                p_tara_embalagem, p_tara_caixa, 0, 1, 0, p_codigo_sif,
                p_codigo_almoxarifado, coalesce(p_id_endereco_almoxarifado_abate, p_id_endereco_almoxarifado),
                1, 1, 'QA', 0,
                v_agora, p_nome_terminal, p_id_tabela_pcp_tendal);
        UPDATE zeran_pcp.quarteio SET id_lote_entrada = p_id_lote_entrada WHERE id_quarteio = p_id_quarteio;
        PERFORM pkg_quarteio.gerar_quarteio_automatico(p_id_registro_abate, p_banda, p_id_quarteio,
                                                       p_sequencial_produto);
    ELSIF p_atualiza_tara_gancheira = 1 THEN
        UPDATE zeran_pcp.lote_entrada SET tara_total = coalesce(p_tara_gancheira, 0)
         WHERE id_lote_entrada = p_id_lote_entrada;
    END IF;

    INSERT INTO zeran_pec.pesagem_desossa
           (numero, peso, id_pesagem_desossa, id_ordem_producao, id_qualidade_carcaca, id_tipificacao_gado,
            id_especie_gado, usuario, sequencial_produto, id_parametro_lote, data_movimento,
            id_local_producao, forma_entrada, id_lote_entrada, id_endereco_almoxarifado, id_registro_abate,
            etiqueta_rastreabilidade, banda, tara_gancheira, tara_carretilha, tara_gancheira_produto,
            tara_carretilha_produto, nome_terminal, id_recipiente_industrial, peso_recipiente, qtde_vara,
            tara_total_vara, tara_balancim)
    VALUES (p_numero, p_peso, p_id_pesagem_desossa, p_id_ordem_producao, p_id_qualidade_carcaca,
            p_id_tipificacao_gado, p_id_especie_gado, p_usuario, p_sequencial_produto, p_id_parametro_lote,
            p_data_movimento, p_id_local_producao, coalesce(p_forma_entrada, 'B'), p_id_lote_entrada,
            p_id_endereco_almoxarifado, p_id_registro_abate, p_etiqueta_rastreabilidade, p_banda,
            coalesce(p_tara_gancheira, 0), coalesce(p_tara_carretilha, 0), p_tara_gancheira_produto,
            p_tara_carretilha_produto, p_nome_terminal, p_id_recipiente_industrial, p_peso_recipiente,
            p_qtde_vara, p_tara_total_vara, p_tara_balancim);

    -- The consumed box leaves stock through the weighing's own movements, so
    -- its cancellation posts none, and a shipped box may be consumed. Both
    -- switches are put back on every path: left on, every later weighing of
    -- the session would post no stock at all.
    BEGIN
        PERFORM pkg_rpl.enable_replication_mode();
        PERFORM pkg_lote_entrada.set_setando_expedido_cancelado(1);
        UPDATE zeran_pcp.lote_entrada
           SET data_cancelamento = v_agora::date, usuario_cancelamento = zeran.usuario(), cancelado = 1
         WHERE id_lote_entrada = p_id_lote_entrada;
        PERFORM pkg_rpl.disable_replication_mode();
        PERFORM pkg_lote_entrada.set_setando_expedido_cancelado(0);
    EXCEPTION WHEN OTHERS THEN
        PERFORM pkg_rpl.disable_replication_mode();
        PERFORM pkg_lote_entrada.set_setando_expedido_cancelado(0);
        RAISE;
    END;
END $$;

GRANT EXECUTE ON FUNCTION pkg_pesagem_desossa.principal_grava(
        integer, numeric, bigint, bigint, bigint, bigint, bigint, text, bigint, bigint, timestamp, bigint,
        text, bigint, bigint, bigint, text, integer, numeric, numeric, numeric, numeric, text, bigint,
        numeric, numeric, numeric, numeric,
        integer, bigint, text, numeric, integer, text, bigint, numeric, bigint, integer,
        integer, bigint, integer, bigint, integer, bigint, numeric, bigint, bigint, text, integer, text, date,
        numeric, numeric, numeric, text,
        integer) TO zeran_user;
