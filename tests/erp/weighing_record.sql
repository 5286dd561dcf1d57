-- The station's recording routine: the weighing row and its wraps, the box
-- it consumes, the composite box, the quarter with its new box, the hook
-- tare, and the replication switches that must never outlive a call.
\set ON_ERROR_STOP 1
SET client_min_messages = warning;

-- Calls the routine with every argument named, each read from the json
-- object under its name without "p_" (absent: null).
CREATE FUNCTION pg_temp.grava(a jsonb) RETURNS void
    LANGUAGE plpgsql
    AS $$
DECLARE
    chamada text;
BEGIN
    SELECT string_agg(format('%I => ($1->>%L)::%s', u.n, substr(u.n, 3), format_type(u.t, NULL)), ', ')
      INTO chamada
      FROM pg_proc p, unnest(p.proargnames, p.proargtypes::oid[]) AS u(n, t)
     WHERE p.oid = 'pkg_pesagem_desossa.principal_grava'::regproc;
    EXECUTE 'SELECT pkg_pesagem_desossa.principal_grava(' || chamada || ')' USING a;
END $$;

-- A plain scale weighing of product 2 on demo order 1, with the given changes.
CREATE FUNCTION pg_temp.pesagem(id bigint, mudancas jsonb DEFAULT '{}') RETURNS jsonb
    LANGUAGE sql
    AS $$ SELECT jsonb_build_object('numero', 900, 'peso', 9.5, 'id_pesagem_desossa', id,
                                    'id_ordem_producao', 1, 'sequencial_produto', 2, 'usuario', 'OPERADOR',
                                    'data_movimento', '2026-03-04 05:06:07', 'nome_terminal', 'ESTACAO01')
                 || mudancas $$;

-- Both switches off and a weighing that posts its entry and exit.
CREATE FUNCTION pg_temp.estoque_ativo(id bigint) RETURNS void
    LANGUAGE plpgsql
    AS $$
BEGIN
    ASSERT pkg_rpl.replication_mode() = 0, 'replication mode left on';
    ASSERT zeran_pcp.flag_sessao('pkg_lote_entrada.v_setando_expedido_cancelado') = 0, 'flag left on';
    PERFORM pg_temp.grava(pg_temp.pesagem(id));
    ASSERT (SELECT count(*) FROM zeran_ven.conta_corrente_produto WHERE id_pesagem_desossa = id) = 2,
           'the next weighing posted no stock';
END $$;

-- ---------------------------------------------------------------- plain weighing and its wraps
SET SESSION AUTHORIZATION operador;
SET ROLE zeran_user;
SELECT pg_temp.grava(pg_temp.pesagem(800001));
RESET ROLE;
RESET SESSION AUTHORIZATION;
DO $$
DECLARE
    p zeran_pec.pesagem_desossa%ROWTYPE;
BEGIN
    SELECT * INTO p FROM zeran_pec.pesagem_desossa WHERE id_pesagem_desossa = 800001;
    ASSERT p.forma_entrada = 'B' AND p.tara_gancheira = 0 AND p.tara_carretilha = 0, 'wraps';
    ASSERT p.numero = 900 AND p.peso = 9.5 AND p.data_movimento = '2026-03-04 05:06:07'
       AND p.id_lote_entrada IS NULL AND p.usuario = 'OPERADOR';
    ASSERT p.sq_conta_corrente_entrada IS NOT NULL AND p.sq_conta_corrente_saida IS NOT NULL, 'movements';
    ASSERT NOT EXISTS (SELECT 1 FROM zeran_pcp.quarteio WHERE nome_terminal = 'ESTACAO01'), 'no quarter';
END $$;

-- ---------------------------------------------------------------- a consumed box, even a shipped one
UPDATE zeran_pcp.lote_entrada SET expedido = 1 WHERE id_lote_entrada = 1;
SET SESSION AUTHORIZATION operador;
SET ROLE zeran_user;
SELECT pg_temp.grava(pg_temp.pesagem(800002, '{"id_lote_entrada": 1, "forma_entrada": "L"}'));
RESET ROLE;
RESET SESSION AUTHORIZATION;
DO $$
DECLARE
    l zeran_pcp.lote_entrada%ROWTYPE;
BEGIN
    SELECT * INTO l FROM zeran_pcp.lote_entrada WHERE id_lote_entrada = 1;
    ASSERT l.cancelado = 1 AND l.data_cancelamento = current_date AND l.usuario_cancelamento = 'OPERADOR', 'cancelled';
    -- the weighing's entry and its exit of the raw material, nothing for the cancellation
    ASSERT (SELECT count(*) FROM zeran_ven.conta_corrente_produto WHERE id_pesagem_desossa = 800002) = 2;
    ASSERT NOT EXISTS (SELECT 1 FROM zeran_ven.conta_corrente_produto
                        WHERE id_lote_entrada = 1 AND id_pesagem_desossa IS DISTINCT FROM 800002);
    PERFORM pg_temp.estoque_ativo(800003);
END $$;

-- ---------------------------------------------------------------- the composite box
SELECT pg_temp.grava(pg_temp.pesagem(800004, '{"produto_composto": 1, "id_lote_entrada_composto": 2,
    "especie_movimento_composicao": "CMP", "peso_composicao": 11.75, "tipo_movimento_composicao": 52,
    "numero_caixa_composicao": "00000002", "id_parametro_lote_composicao": 1, "quantidade_composicao": 3,
    "id_linha_producao_composicao": 1, "codigo_almoxarifado_composicao": 10}'));
DO $$
DECLARE
    m zeran_ven.conta_corrente_produto%ROWTYPE;
BEGIN
    ASSERT (SELECT cancelado FROM zeran_pcp.lote_entrada WHERE id_lote_entrada = 2) = 1;
    SELECT * INTO STRICT m FROM zeran_ven.conta_corrente_produto WHERE id_lote_entrada = 2;
    ASSERT m.operacao = 'S' AND m.especie_movimento = 'CMP' AND m.quantidade = 11.75 AND m.quantidade2 = 3
       AND m.sequencial_produto = 2 AND m.tipo_movimento = 52 AND m.historico = '00000002'
       AND m.codigo_almoxarifado = 10 AND m.id_linha_producao = 1 AND m.id_pesagem_desossa IS NULL, 'composite exit';
    -- a flag other than 1 leaves the branch alone
    PERFORM pg_temp.grava(pg_temp.pesagem(800005, '{"produto_composto": 0, "id_lote_entrada_composto": 3}'));
    ASSERT (SELECT cancelado FROM zeran_pcp.lote_entrada WHERE id_lote_entrada = 3) = 0;
END $$;

-- ---------------------------------------------------------------- the hook tare on the box
DO $$
BEGIN
    PERFORM pg_temp.grava(pg_temp.pesagem(800006, '{"atualiza_tara_gancheira": 1, "tara_gancheira": 2.5,
                                                    "id_lote_entrada": 3}'));
    ASSERT (SELECT tara_total FROM zeran_pcp.lote_entrada WHERE id_lote_entrada = 3) = 2.5;
    ASSERT (SELECT tara_gancheira FROM zeran_pec.pesagem_desossa WHERE id_pesagem_desossa = 800006) = 2.5;
    PERFORM pg_temp.grava(pg_temp.pesagem(800007, '{"atualiza_tara_gancheira": 1, "id_lote_entrada": 3}'));
    ASSERT (SELECT tara_total FROM zeran_pcp.lote_entrada WHERE id_lote_entrada = 3) = 0;
END $$;

-- ---------------------------------------------------------------- a quarter and its new box
DO $$
DECLARE
    q zeran_pcp.quarteio%ROWTYPE;
    l zeran_pcp.lote_entrada%ROWTYPE;
    r zeran_pec.registro_abate%ROWTYPE;
BEGIN
    PERFORM pg_temp.grava(pg_temp.pesagem(800008, '{"insere_quarteio": 1, "id_quarteio": 700001,
        "id_lote_entrada": 700002, "id_registro_abate": 1000000000001, "banda": 2, "tipo_peca": 1,
        "id_carcaca_pesagem": 1, "codigo_almoxarifado": 10, "id_endereco_almoxarifado": 100, "tara": -1.25,
        "id_linha_producao": 1, "id_tabela_pcp_tendal": 1, "numero_caixa": "00000777001", "tipo_movimento": 61,
        "especie_movimento": "QUA", "data_validade": "2026-04-01", "tara_total": 0.9, "tara_embalagem": 0.85,
        "tara_caixa": 0.05, "codigo_sif": "1234", "atualiza_tara_gancheira": 1, "tara_gancheira": 7}'));
    SELECT * INTO STRICT q FROM zeran_pcp.quarteio WHERE id_quarteio = 700001;
    ASSERT q.id_lote_entrada = 700002 AND q.id_registro_abate = 1000000000001 AND q.banda = 2 AND q.tipo_peca = 1
       AND q.id_carcaca_pesagem = 1 AND q.codigo_almoxarifado = 10 AND q.id_endereco_almoxarifado = 100
       AND q.peso = 9.5 AND q.tara = -1.25 AND q.usuario_criacao = zeran.usuario() AND q.id_linha_producao = 1
       AND q.forma_pesagem = 'Q' AND q.origem = 'D' AND q.nome_terminal = 'ESTACAO01' AND q.id_tabela_pcp = 1
       AND q.sequencial_produto = 2 AND q.data_movimentacao IS NOT NULL, format('quarter %s', row_to_json(q));
    SELECT * INTO STRICT l FROM zeran_pcp.lote_entrada WHERE id_lote_entrada = 700002;
    ASSERT l.numero_caixa = '00000777001' AND l.data_producao = current_date AND l.data_impressa = current_date
       AND l.sequencial_produto = 2 AND l.peso = 9.5 AND l.tipo_movimento = 61 AND l.especie_movimento = 'QUA'
       AND l.data_validade = '2026-04-01' AND l.quantidade = 1 AND l.tipo_embalagem = 1 AND l.tara_total = 0.9
       AND l.tara_embalagem = 0.85 AND l.tara_caixa = 0.05 AND l.reimpressao = 0 AND l.producao = 1
       AND l.reprocessamento = 0 AND l.codigo_sif = '1234' AND l.codigo_almoxarifado = 10
       AND l.id_endereco_almoxarifado = 100 AND l.quarteio = 1 AND l.desossa = 1 AND l.origem = 'QA'
       AND l.liberado = 0 AND l.data_etiqueta IS NOT NULL AND l.nome_terminal = 'ESTACAO01'
       AND l.id_tabela_pcp = 1, format('box %s', row_to_json(l));
    -- the weighing consumed the quarter's box; the hook tare branch is the quarter's alternative
    ASSERT l.cancelado = 1 AND l.tara_total = 0.9;
    SELECT * INTO r FROM zeran_pec.registro_abate WHERE id_registro_abate = 1000000000001;
    ASSERT r.b1 = 1 AND r.a1 = 0, 'piece flags';
    ASSERT (SELECT id_lote_entrada FROM zeran_pec.pesagem_desossa WHERE id_pesagem_desossa = 800008) = 700002;
END $$;

-- ---------------------------------------------------------------- a failing step leaves nothing
DO $$
BEGIN
    BEGIN
        PERFORM pg_temp.grava(pg_temp.pesagem(800010, '{"insere_quarteio": 1, "id_quarteio": 700010,
            "id_lote_entrada": 700011, "id_registro_abate": 4242, "banda": 1, "tipo_peca": 1, "numero_caixa": "x"}'));
        RAISE EXCEPTION 'unknown slaughter record accepted';
    EXCEPTION WHEN foreign_key_violation OR raise_exception THEN
        ASSERT SQLERRM <> 'unknown slaughter record accepted', SQLERRM;
    END;
    ASSERT NOT EXISTS (SELECT 1 FROM zeran_pcp.quarteio WHERE id_quarteio = 700010);
    ASSERT NOT EXISTS (SELECT 1 FROM zeran_pcp.lote_entrada WHERE id_lote_entrada = 700011);
    ASSERT NOT EXISTS (SELECT 1 FROM zeran_pec.pesagem_desossa WHERE id_pesagem_desossa = 800010);
    PERFORM pg_temp.estoque_ativo(800011);
END $$;

-- A failure inside the cancellation, while both switches are on.
CREATE FUNCTION pg_temp.recusa_cancelamento() RETURNS trigger
    LANGUAGE plpgsql
    AS $$ BEGIN RAISE EXCEPTION 'cancelamento recusado'; END $$;
CREATE TRIGGER recusa BEFORE UPDATE OF cancelado ON zeran_pcp.lote_entrada
    FOR EACH ROW WHEN (NEW.id_lote_entrada = 3) EXECUTE FUNCTION pg_temp.recusa_cancelamento();
DO $$
BEGIN
    BEGIN
        PERFORM pg_temp.grava(pg_temp.pesagem(800012, '{"id_lote_entrada": 3}'));
        RAISE EXCEPTION 'refused cancellation passed';
    EXCEPTION WHEN raise_exception THEN
        ASSERT SQLERRM = 'cancelamento recusado', SQLERRM;
    END;
    ASSERT NOT EXISTS (SELECT 1 FROM zeran_pec.pesagem_desossa WHERE id_pesagem_desossa = 800012);
    PERFORM pg_temp.estoque_ativo(800013);
END $$;
-- The same failure as the client meets it: the statement fails and the transaction rolls back.
\set ON_ERROR_STOP 0
\set VERBOSITY terse
SELECT pg_temp.grava(pg_temp.pesagem(800014, '{"id_lote_entrada": 3}'));
\set VERBOSITY default
\set ON_ERROR_STOP 1
DROP TRIGGER recusa ON zeran_pcp.lote_entrada;
DO $$
BEGIN
    ASSERT NOT EXISTS (SELECT 1 FROM zeran_pec.pesagem_desossa WHERE id_pesagem_desossa = 800014);
    PERFORM pg_temp.estoque_ativo(800015);
END $$;

-- ---------------------------------------------------------------- named notation is strict
DO $$
DECLARE
    todos text;
    r record;
BEGIN
    SELECT string_agg(format('%I => NULL', n), ', ') INTO todos
      FROM pg_proc p, unnest(p.proargnames) AS n
     WHERE p.oid = 'pkg_pesagem_desossa.principal_grava'::regproc;
    FOR r IN SELECT * FROM (VALUES
            (replace(todos, 'p_tara_balancim => NULL, ', '')),          -- one missing
            (todos || ', p_peso_liquido => NULL'),                        -- one unknown
            (replace(todos, 'p_tara_balancim', 'p_tara_balanca'))         -- one misspelt
        ) v(args)
    LOOP
        BEGIN
            EXECUTE 'SELECT pkg_pesagem_desossa.principal_grava(' || r.args || ')';
            RAISE EXCEPTION 'call accepted: %', r.args;
        EXCEPTION WHEN undefined_function THEN
            NULL;
        END;
    END LOOP;
END $$;
