-- Box numbers, the boxes the database creates for reception items, the
-- stock account of weighings and the steering flags of box cancellation
-- and deletion.
\set ON_ERROR_STOP 1
SET client_min_messages = warning;

-- ---------------------------------------------------------------- box numbers
-- (format, prints plant, plant code of line 1, sequence value) -> number
DO $$
DECLARE
    r record;
    got text;
BEGIN
    FOR r IN SELECT * FROM (VALUES
            ('00000000', 0, 1,   41,        '00000041'),
            (NULL,       0, 1,   41,        '00000041'),   -- empty format: eight digits
            ('',         0, 1,   41,        '00000041'),
            ('000000',   0, 1,   41,        '000041'),
            ('00000000', 1, 1,   41,        '00000041001'),
            ('00000000', 1, 23,  41,        '00000041023'),
            ('00000000', 1, NULL, 41,       '00000041000'),
            ('0000',     0, 1,   123456,    '123456')       -- never cut a longer number
        ) v(formato, imprime, fabrica, seq, esperado)
    LOOP
        UPDATE zeran_pcp.parametro_numero_etiqueta
           SET formato_numero_caixa = r.formato, imprime_empresa = r.imprime WHERE codigo_empresa = 1;
        UPDATE zeran_pcp.linha_producao SET codigo_fabrica = r.fabrica WHERE id_linha_producao = 1;
        PERFORM setval('zeran_pcp.sq_numero_caixa', r.seq - 1);
        got := pkg_lote_entrada.gera_numero_caixa(1);
        ASSERT got = r.esperado, format('%s/%s/%s: %s, expected %s', r.formato, r.imprime, r.fabrica, got, r.esperado);
    END LOOP;
    -- the reception-item variant has no line, so no plant part
    UPDATE zeran_pcp.parametro_numero_etiqueta SET formato_numero_caixa = '00000000', imprime_empresa = 0
     WHERE codigo_empresa = 1;
    PERFORM setval('zeran_pcp.sq_numero_caixa', 499);
    ASSERT pkg_item_recepcao_produto.gera_numero_caixa(1) = '00000500';
    BEGIN
        PERFORM pkg_lote_entrada.gera_numero_caixa(4242);
        RAISE EXCEPTION 'unknown line accepted';
    EXCEPTION WHEN raise_exception THEN
        ASSERT SQLERRM LIKE 'Linha de produção%', SQLERRM;
    END;
END $$;

-- ---------------------------------------------------------------- reception items get their box
INSERT INTO zeran_ven.recepcao_produto (id_recepcao_produto, codigo_empresa, tipo_recepcao) VALUES (1, 1, 'R');
INSERT INTO zeran_ven.item_recepcao_produto (id_item_recepcao_produto, id_recepcao_produto, sequencial_produto,
                                             peso, peso_bruto, numero_caixa)
VALUES (nextval('zeran_ven.sq_item_recepcao_produto'), 1, 2, 20.000, 21.000, NULL),
       (nextval('zeran_ven.sq_item_recepcao_produto'), 1, 3, 15.500, NULL, '77777777');
DO $$
DECLARE
    r record;
BEGIN
    ASSERT (SELECT count(*) FROM zeran_pcp.lote_entrada l
              JOIN zeran_ven.item_recepcao_produto i ON i.id_item_recepcao_produto = l.id_item_recepcao_produto) = 2;
    FOR r IN SELECT i.numero_caixa AS item_num, l.* FROM zeran_pcp.lote_entrada l
               JOIN zeran_ven.item_recepcao_produto i ON i.id_item_recepcao_produto = l.id_item_recepcao_produto
    LOOP
        ASSERT r.numero_caixa = r.item_num AND r.numero_caixa ~ '^[0-9]{8}$', r.numero_caixa;
        ASSERT r.codigo_almoxarifado = 10 AND r.cancelado = 0 AND r.expedido = 0;
        ASSERT r.peso IN (20.000, 15.500);
    END LOOP;
    ASSERT (SELECT numero_caixa FROM zeran_pcp.lote_entrada WHERE peso = 15.500) = '77777777';
    ASSERT (SELECT tara_total FROM zeran_pcp.lote_entrada WHERE peso = 20.000) = 1.000;
END $$;

-- ---------------------------------------------------------------- stock account of a weighing
INSERT INTO zeran_pec.pesagem_desossa (id_pesagem_desossa, numero, peso, id_ordem_producao, sequencial_produto,
                                       usuario, data_movimento, forma_entrada, id_lote_entrada, nome_terminal)
VALUES (nextval('zeran_pec.sq_pesagem_desossa'), 1, 9.875, 1, 2, 'OPERADOR', localtimestamp(0), 'B', 1, 'ESTACAO01');
DO $$
DECLARE
    p zeran_pec.pesagem_desossa%ROWTYPE;
    e zeran_ven.conta_corrente_produto%ROWTYPE;
    s zeran_ven.conta_corrente_produto%ROWTYPE;
BEGIN
    SELECT * INTO p FROM zeran_pec.pesagem_desossa WHERE nome_terminal = 'ESTACAO01';
    SELECT * INTO e FROM zeran_ven.conta_corrente_produto WHERE sequencial_conta_corrente = p.sq_conta_corrente_entrada;
    SELECT * INTO s FROM zeran_ven.conta_corrente_produto WHERE sequencial_conta_corrente = p.sq_conta_corrente_saida;
    ASSERT e.operacao = 'E' AND e.sequencial_produto = 2 AND e.quantidade = 9.875
       AND e.id_pesagem_desossa = p.id_pesagem_desossa AND e.codigo_empresa = 1, 'entry movement';
    ASSERT s.operacao = 'S' AND s.sequencial_produto = 1 AND s.quantidade = 9.875
       AND s.id_pesagem_desossa = p.id_pesagem_desossa AND s.id_lote_entrada = 1, 'exit of the raw material';
    -- the reversal's own statements must leave nothing behind
    UPDATE zeran_pec.pesagem_desossa SET sq_conta_corrente_entrada = NULL, sq_conta_corrente_saida = NULL
     WHERE id_pesagem_desossa = p.id_pesagem_desossa;
    DELETE FROM zeran_ven.conta_corrente_produto WHERE id_pesagem_desossa = p.id_pesagem_desossa AND operacao = 'S';
    DELETE FROM zeran_ven.conta_corrente_produto WHERE id_pesagem_desossa = p.id_pesagem_desossa AND operacao = 'E';
    DELETE FROM zeran_pec.pesagem_desossa WHERE id_pesagem_desossa = p.id_pesagem_desossa;
    ASSERT NOT EXISTS (SELECT 1 FROM zeran_ven.conta_corrente_produto WHERE id_pesagem_desossa = p.id_pesagem_desossa);
END $$;

-- incluir_conta_corrente with the library's 19 arguments (composite box exit).
SET SESSION AUTHORIZATION operador;
SET ROLE zeran_user;
DO $$
DECLARE
    v bigint;
    m zeran_ven.conta_corrente_produto%ROWTYPE;
BEGIN
    v := pkg_lote_entrada.incluir_conta_corrente(zeran.sysdate(), 'PRD', 2, 11.750, 1, 52, '00000002',
                                                 0, 0, 0, pkg_zeran.get_empresa(), 1, 1, 1, 10, 0, 0, 'S', NULL);
    SELECT * INTO m FROM zeran_ven.conta_corrente_produto WHERE sequencial_conta_corrente = v;
    ASSERT m.id_lote_entrada = 2 AND m.quantidade = 11.750 AND m.quantidade2 = 1 AND m.operacao = 'S'
       AND m.historico = '00000002' AND m.usuario = 'OPERADOR' AND m.codigo_empresa = 1
       AND m.codigo_almoxarifado = 10 AND m.id_pesagem_desossa IS NULL;
    BEGIN
        PERFORM pkg_lote_entrada.incluir_conta_corrente(zeran.sysdate(), 'PRD', 2, 1, 1, 52, 'x',
                                                        0, 0, 0, 1, 1, 1, 1, 10, 0, 0, 'X', NULL);
        RAISE EXCEPTION 'operation X accepted';
    EXCEPTION WHEN raise_exception THEN
        ASSERT SQLERRM LIKE 'Operação de estoque inválida%', SQLERRM;
    END;
    v := pkg_conta_corrente_lote.incluir(2, NULL, 1, 10, '00000002', current_date, 11.750, 2, 52, 'PRD', 'S', 0);
    ASSERT (SELECT operacao FROM zeran_pcp.conta_corrente_lote WHERE id_conta_corrente_lote = v) = 'S';
END $$;
RESET ROLE;
RESET SESSION AUTHORIZATION;

-- ---------------------------------------------------------------- cancelling and deleting boxes
UPDATE zeran_pcp.lote_entrada SET expedido = 1 WHERE id_lote_entrada = 2;

-- (flag v_setando_expedido_cancelado, replication mode) -> shipped box may be cancelled?
DO $$
DECLARE
    r record;
    ok boolean;
BEGIN
    FOR r IN SELECT * FROM (VALUES (0, 0, false), (1, 0, true), (0, 1, true)) v(flag, rpl, aceita) LOOP
        PERFORM set_config('pkg_lote_entrada.v_setando_expedido_cancelado', r.flag::text, true);
        PERFORM set_config('zeran.replication_mode', r.rpl::text, true);
        BEGIN
            UPDATE zeran_pcp.lote_entrada SET cancelado = 1 WHERE id_lote_entrada = 2;
            ok := true;
            -- undo for the next case
            UPDATE zeran_pcp.lote_entrada SET cancelado = 0, data_cancelamento = NULL, usuario_cancelamento = NULL
             WHERE id_lote_entrada = 2;
        EXCEPTION WHEN raise_exception THEN
            ASSERT SQLERRM LIKE '%já expedida não pode ser cancelada%', SQLERRM;
            ok := false;
        END;
        ASSERT ok = r.aceita, format('flag %s rpl %s: accepted %s', r.flag, r.rpl, ok);
    END LOOP;
    PERFORM set_config('pkg_lote_entrada.v_setando_expedido_cancelado', '0', true);
    PERFORM set_config('zeran.replication_mode', '0', true);
END $$;

-- A consumed box gets today's date and the user when the statement gave none.
SET SESSION AUTHORIZATION operador;
SET ROLE zeran_user;
UPDATE zeran_pcp.lote_entrada SET cancelado = 1 WHERE id_lote_entrada = 1;
DO $$
BEGIN
    ASSERT (SELECT data_cancelamento = current_date AND usuario_cancelamento = 'OPERADOR'
              FROM zeran_pcp.lote_entrada WHERE id_lote_entrada = 1);
END $$;

-- Deleting boxes: the label-undo flags record the reason; a delete without
-- flags (split, return reversal) is allowed and recorded without one.
INSERT INTO zeran_pcp.lote_entrada (numero_caixa, sequencial_produto, peso, codigo_almoxarifado)
VALUES ('90000001', 2, 5, 10), ('90000002', 2, 6, 10);
SELECT pkg_lote_entrada.set_cancelando_impressao(1, '04-Falha na impressão');
DELETE FROM zeran_pcp.lote_entrada WHERE numero_caixa = '90000001';
SELECT pkg_lote_entrada.set_cancelando_impressao(0);
DELETE FROM zeran_pcp.lote_entrada WHERE numero_caixa = '90000002';
RESET ROLE;
RESET SESSION AUTHORIZATION;
DO $$
BEGIN
    ASSERT (SELECT impressao_cancelada = 1 AND motivo_nao_impressao = '04-Falha na impressão' AND usuario = 'OPERADOR'
              FROM zeran_pcp.lote_entrada_exclusao WHERE numero_caixa = '90000001');
    ASSERT (SELECT impressao_cancelada = 0 AND motivo_nao_impressao IS NULL
              FROM zeran_pcp.lote_entrada_exclusao WHERE numero_caixa = '90000002');
    -- a shipped box is not deleted
    BEGIN
        DELETE FROM zeran_pcp.lote_entrada WHERE id_lote_entrada = 2;
        RAISE EXCEPTION 'shipped box deleted';
    EXCEPTION WHEN raise_exception THEN
        ASSERT SQLERRM LIKE '%já expedida não pode ser excluída%', SQLERRM;
    END;
END $$;

-- ---------------------------------------------------------------- blocking view
INSERT INTO zeran_pcp.pallet (id_pallet) VALUES (1);
UPDATE zeran_pcp.lote_entrada SET id_pallet = 1 WHERE id_lote_entrada = 3;
INSERT INTO zeran_pcp.historico_bloqueio_lote_entrada (id_lote_entrada, id_setor_bloqueio, id_motivo_bloqueio, data_bloqueio)
VALUES (3, 1, 1, localtimestamp(0));
DO $$
BEGIN
    ASSERT (SELECT bloqueado FROM zeran_pcp.lote_entrada WHERE id_lote_entrada = 3) = 1;
    ASSERT (SELECT mensagem_erro FROM zeran_pcp.v_hist_bloqueio_lote_entrada WHERE id_lote_entrada = 3)
         = 'Operação não permitida! Esse produto foi bloqueado pelo Setor: 1-QUALIDADE! Pelo motivo: 1-ANÁLISE LABORATORIAL! Verifique!';
    ASSERT (SELECT mensagem_erro_pallet FROM zeran_pcp.v_hist_bloqueio_lote_entrada WHERE id_pallet = 1)
           LIKE 'Operação não permitida! Existem etiquetas bloqueadas pelo Setor: 1-QUALIDADE%dentro deste Pallet! Verifique!';
    UPDATE zeran_pcp.historico_bloqueio_lote_entrada SET data_desbloqueio = localtimestamp(0) WHERE id_lote_entrada = 3;
    ASSERT (SELECT bloqueado FROM zeran_pcp.lote_entrada WHERE id_lote_entrada = 3) = 0;
    ASSERT NOT EXISTS (SELECT 1 FROM zeran_pcp.v_hist_bloqueio_lote_entrada WHERE id_lote_entrada = 3);
    -- dismantling the pallet frees its boxes
    PERFORM pkg_pallet.desmontar_pallet(1, 1);
    ASSERT (SELECT id_pallet FROM zeran_pcp.lote_entrada WHERE id_lote_entrada = 3) IS NULL;
    ASSERT (SELECT data_desmontagem IS NOT NULL FROM zeran_pcp.pallet WHERE id_pallet = 1);
END $$;
