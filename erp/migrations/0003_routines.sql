-- Server routines. Each ERP package is a schema of its own named after the
-- package (pkg_zeran.get_empresa, pkg_lote_entrada.gera_numero_caixa, ...);
-- free functions stay in their owning schema (zeran.horas,
-- zeran_ven.peso_bruto_produto, ...). Blocks the library sent as anonymous
-- code are functions returning void, called with SELECT inside the caller's
-- transaction. Numeric parameters take ids as integer, bigint or numeric.

-- ---------------------------------------------------------------- pkg_erro
CREATE SCHEMA IF NOT EXISTS pkg_erro;

-- Raw database error text -> what the operator reads. Both the PostgreSQL
-- texts and the Oracle codes a host might pass are recognised; anything
-- else comes back unchanged, so messages raised on purpose by server code
-- reach the operator as written.
CREATE FUNCTION pkg_erro.mensagem_erro(p_erro text) RETURNS text
    LANGUAGE plpgsql IMMUTABLE
    AS $$
DECLARE
    m text[];
BEGIN
    IF p_erro IS NULL OR btrim(p_erro) = '' THEN
        RETURN p_erro;
    END IF;

    m := regexp_match(p_erro, 'duplicate key value violates unique constraint "([^"]+)"');
    IF m IS NOT NULL OR p_erro ~ 'ORA-00001' THEN
        RETURN 'Registro duplicado! Já existe um registro com estes dados.'
            || coalesce(E'\nRestrição: ' || m[1], '');
    END IF;

    m := regexp_match(p_erro, 'update or delete on table "([^"]+)" violates foreign key constraint "([^"]+)" on table "([^"]+)"');
    IF m IS NOT NULL OR p_erro ~ 'ORA-02292' THEN
        RETURN 'Este registro não pode ser alterado ou excluído porque existem registros dependentes.'
            || coalesce(E'\nTabela dependente: ' || upper(m[3]), '');
    END IF;

    m := regexp_match(p_erro, 'insert or update on table "([^"]+)" violates foreign key constraint "([^"]+)"');
    IF m IS NOT NULL OR p_erro ~ 'ORA-02291' THEN
        RETURN 'Registro relacionado não encontrado! Verifique os dados informados.'
            || coalesce(E'\nTabela: ' || upper(m[1]), '');
    END IF;

    m := regexp_match(p_erro, 'null value in column "([^"]+)"');
    IF m IS NOT NULL OR p_erro ~ 'ORA-01400' THEN
        RETURN 'Campo obrigatório não informado!'
            || coalesce(E'\nCampo: ' || upper(m[1]), '');
    END IF;

    m := regexp_match(p_erro, 'violates check constraint "([^"]+)"');
    IF m IS NOT NULL OR p_erro ~ 'ORA-02290' THEN
        RETURN 'Valor inválido! O dado informado não respeita as regras do cadastro.'
            || coalesce(E'\nRegra: ' || upper(m[1]), '');
    END IF;

    IF p_erro ~* '(lock timeout|could not obtain lock|deadlock detected|canceling statement due to statement timeout)'
       OR p_erro ~ 'ORA-(00054|00060|30006)' THEN
        RETURN 'Registro bloqueado por outro usuário! Aguarde alguns instantes e tente novamente.';
    END IF;

    IF p_erro ~* '(server closed the connection|no connection to the server|terminating connection|connection to server .* failed|could not connect to server|could not receive data from server|could not send data to server|connection not open|lost synchronization with server|SSL SYSCALL error)'
       OR p_erro ~ 'ORA-(03113|03114|03135|12170|12541|12560)' THEN
        RETURN 'A conexão com o banco de dados foi perdida! Verifique a rede e entre novamente no sistema.';
    END IF;

    IF p_erro ~* '(permission denied|must be owner of)' OR p_erro ~ 'ORA-01031' THEN
        RETURN 'Permissão negada! O usuário não tem acesso a esta operação.';
    END IF;

    RETURN p_erro;
END $$;

-- ---------------------------------------------------------------- accounting inconsistencies
CREATE SCHEMA IF NOT EXISTS pkg_inconsistencia_contabil;

-- The package state is a JSON list in the session setting
-- zeran_fis.inconsistencias. Like every session setting it is undone when
-- the transaction that recorded it rolls back; an accounting check that
-- must leave inconsistencies behind records them in a transaction of its
-- own (or before the failing statement commits the rest).
CREATE FUNCTION pkg_inconsistencia_contabil.registra(
        p_codigo_empresa numeric, p_chave text, p_especie text,
        p_documento text, p_descricao_erro text) RETURNS void
    LANGUAGE plpgsql VOLATILE
    AS $$
DECLARE
    atual jsonb := coalesce(nullif(current_setting('zeran_fis.inconsistencias', true), '')::jsonb, '[]'::jsonb);
BEGIN
    atual := atual || jsonb_build_array(jsonb_build_object(
        'codigo_empresa', p_codigo_empresa, 'data', zeran.sysdate(), 'chave', p_chave,
        'especie', p_especie, 'documento', p_documento, 'descricao_erro', p_descricao_erro));
    PERFORM set_config('zeran_fis.inconsistencias', atual::text, false);
END $$;

-- Accounting failure as the on-line accounting raises it: the message
-- carries the marker CTB_ONLINE that sends the library to the
-- inconsistency list.
CREATE FUNCTION pkg_inconsistencia_contabil.falha(p_mensagem text) RETURNS void
    LANGUAGE plpgsql VOLATILE
    AS $$
BEGIN
    RAISE EXCEPTION 'CTB_ONLINE: %', p_mensagem;
END $$;

CREATE FUNCTION pkg_inconsistencia_contabil.grava_inconsistencia() RETURNS void
    LANGUAGE plpgsql VOLATILE
    AS $$
DECLARE
    atual jsonb := coalesce(nullif(current_setting('zeran_fis.inconsistencias', true), '')::jsonb, '[]'::jsonb);
BEGIN
    INSERT INTO zeran_fis.inconsistencia_contabilizacao
           (codigo_empresa, data, chave, especie, documento, descricao_erro)
    SELECT (e->>'codigo_empresa')::integer, (e->>'data')::timestamp(0), e->>'chave',
           e->>'especie', e->>'documento', e->>'descricao_erro'
      FROM jsonb_array_elements(atual) e;
    PERFORM set_config('zeran_fis.inconsistencias', '[]', false);
END $$;

CREATE FUNCTION pkg_inconsistencia_contabil.zera_inconsistencia() RETURNS void
    LANGUAGE sql VOLATILE
    AS $$ SELECT set_config('zeran_fis.inconsistencias', '[]', false); $$;

-- ---------------------------------------------------------------- planning table situation
CREATE SCHEMA IF NOT EXISTS pkg_historico_horas_tabela_pcp;

-- 'Finalizada' once the planning table is concluded or closed, 'Iniciada'
-- once production has ever been activated, 'Programada' before that; null
-- for an unknown table.
CREATE FUNCTION pkg_historico_horas_tabela_pcp.situacao_tabela_pcp(p_id_tabela_pcp numeric) RETURNS text
    LANGUAGE sql STABLE
    AS $$
        SELECT CASE
                 WHEN t.situacao = 'C' OR t.data_encerramento IS NOT NULL THEN 'Finalizada'
                 WHEN EXISTS (SELECT 1 FROM zeran_pcp.historico_horas_tabela_pcp h
                               WHERE h.id_tabela_pcp = t.id_tabela_pcp) THEN 'Iniciada'
                 ELSE 'Programada'
               END
          FROM zeran_pcp.tabela_pcp t
         WHERE t.id_tabela_pcp = p_id_tabela_pcp
    $$;

-- The kind of the open activation period ('A', 'E'), 'S' when the last
-- period was closed, 'N' when production was never activated (a letter
-- rather than null, so that IN/NOT IN tests of the list stay two-valued).
CREATE FUNCTION pkg_historico_horas_tabela_pcp.situacao_historico(p_id_tabela_pcp numeric) RETURNS text
    LANGUAGE sql STABLE
    AS $$
        SELECT coalesce(
                 (SELECT CASE WHEN h.data_fim IS NULL THEN h.situacao ELSE 'S' END
                    FROM zeran_pcp.historico_horas_tabela_pcp h
                   WHERE h.id_tabela_pcp = p_id_tabela_pcp
                   ORDER BY h.data_fim IS NULL DESC, h.data_inicio DESC, h.id_historico_horas_tabela_pcp DESC
                   LIMIT 1),
                 'N')
    $$;

-- Closes the open activation period with the given reason; when none is
-- open, opens one of the given kind.
CREATE FUNCTION pkg_historico_horas_tabela_pcp.ativa_desativa(
        p_id_tabela_pcp numeric, p_motivo_parada text, p_situacao text) RETURNS void
    LANGUAGE plpgsql VOLATILE
    AS $$
BEGIN
    PERFORM 1 FROM zeran_pcp.tabela_pcp WHERE id_tabela_pcp = p_id_tabela_pcp FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Tabela PCP % não encontrada!', p_id_tabela_pcp;
    END IF;
    UPDATE zeran_pcp.historico_horas_tabela_pcp
       SET data_fim = zeran.sysdate(), motivo_parada = p_motivo_parada
     WHERE id_tabela_pcp = p_id_tabela_pcp AND data_fim IS NULL;
    IF NOT FOUND THEN
        INSERT INTO zeran_pcp.historico_horas_tabela_pcp (id_tabela_pcp, situacao, data_inicio, usuario)
        VALUES (p_id_tabela_pcp, coalesce(nullif(p_situacao, ''), 'A'), zeran.sysdate(), zeran.usuario());
    END IF;
END $$;

-- ---------------------------------------------------------------- lines
CREATE SCHEMA IF NOT EXISTS pkg_linha_producao;

-- Shifts are not modelled: a planning table of the line is always visible;
-- a table of another line is not. Unknown tables give null (visible).
CREATE FUNCTION pkg_linha_producao.visualizaopturno(
        p_id_tabela_pcp numeric, p_id_linha_producao numeric, p_tipo text) RETURNS integer
    LANGUAGE sql STABLE
    AS $$
        SELECT CASE WHEN t.id_linha_producao = p_id_linha_producao THEN 1 ELSE 0 END
          FROM zeran_pcp.tabela_pcp t
         WHERE t.id_tabela_pcp = p_id_tabela_pcp
    $$;

-- ---------------------------------------------------------------- box numbers and stock
CREATE SCHEMA IF NOT EXISTS pkg_lote_entrada;

-- Box number of a company: next SQ_NUMERO_CAIXA value in the company's
-- format (zeros only, default eight), followed by the plant code of the
-- line as three digits when the company prints it.
CREATE FUNCTION pkg_lote_entrada.formata_numero_caixa(
        p_numero bigint, p_codigo_empresa integer, p_codigo_fabrica integer) RETURNS text
    LANGUAGE plpgsql STABLE
    AS $$
DECLARE
    v_formato text;
    v_imprime smallint;
    v text;
BEGIN
    SELECT coalesce(nullif(formato_numero_caixa, ''), '00000000'), coalesce(imprime_empresa, 0)
      INTO v_formato, v_imprime
      FROM zeran_pcp.parametro_numero_etiqueta
     WHERE codigo_empresa = p_codigo_empresa;
    v_formato := coalesce(v_formato, '00000000');
    v := p_numero::text;
    IF length(v) < length(v_formato) THEN
        v := lpad(v, length(v_formato), '0');
    END IF;
    IF coalesce(v_imprime, 0) = 1 THEN
        v := v || lpad(coalesce(p_codigo_fabrica, 0)::text, 3, '0');
    END IF;
    RETURN v;
END $$;

CREATE FUNCTION pkg_lote_entrada.gera_numero_caixa(p_id_linha_producao numeric) RETURNS text
    LANGUAGE plpgsql VOLATILE
    AS $$
DECLARE
    l zeran_pcp.linha_producao%ROWTYPE;
BEGIN
    SELECT * INTO l FROM zeran_pcp.linha_producao WHERE id_linha_producao = p_id_linha_producao;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Linha de produção % não encontrada!', p_id_linha_producao;
    END IF;
    RETURN pkg_lote_entrada.formata_numero_caixa(nextval('zeran_pcp.sq_numero_caixa'),
                                                 l.codigo_empresa, l.codigo_fabrica);
END $$;

-- Posts one stock movement of a box; returns its key. The argument order
-- is the ERP's: date, movement kind, box, weight, product, movement type,
-- box number, three unused zeros, company, lot parameters, pieces, line,
-- warehouse, two unused zeros, 'E'/'S', weighing.
CREATE FUNCTION pkg_lote_entrada.incluir_conta_corrente(
        p_data timestamp, p_especie_movimento text, p_id_lote_entrada numeric, p_peso numeric,
        p_sequencial_produto numeric, p_tipo_movimento numeric, p_numero_caixa text,
        p_reservado1 numeric, p_reservado2 numeric, p_reservado3 numeric,
        p_codigo_empresa numeric, p_id_parametro_lote numeric, p_quantidade numeric,
        p_id_linha_producao numeric, p_codigo_almoxarifado numeric,
        p_reservado4 numeric, p_reservado5 numeric, p_operacao text, p_id_pesagem_desossa numeric)
    RETURNS bigint
    LANGUAGE plpgsql VOLATILE
    AS $$
DECLARE
    v_id bigint;
BEGIN
    IF p_operacao IS NULL OR p_operacao NOT IN ('E', 'S') THEN
        RAISE EXCEPTION 'Operação de estoque inválida: % (esperado E ou S)', coalesce(p_operacao, 'nula');
    END IF;
    INSERT INTO zeran_ven.conta_corrente_produto
           (data_movimento, codigo_empresa, sequencial_produto, codigo_almoxarifado, id_linha_producao,
            id_parametro_lote, tipo_movimento, especie_movimento, id_lote_entrada, id_pesagem_desossa,
            quantidade, quantidade2, operacao, historico, usuario)
    VALUES (coalesce(p_data, zeran.sysdate()), p_codigo_empresa, p_sequencial_produto, p_codigo_almoxarifado,
            p_id_linha_producao, nullif(p_id_parametro_lote, 0), p_tipo_movimento, p_especie_movimento,
            p_id_lote_entrada, p_id_pesagem_desossa, p_peso, p_quantidade, p_operacao,
            p_numero_caixa, zeran.usuario())
    RETURNING sequencial_conta_corrente INTO v_id;
    RETURN v_id;
END $$;

-- Steering flags of the box triggers (package variables of the ERP). The
-- library may also call set_config on the names directly.
CREATE FUNCTION pkg_lote_entrada.set_cancelando_impressao(p_valor numeric, p_motivo text DEFAULT NULL)
    RETURNS void
    LANGUAGE sql VOLATILE
    AS $$
        SELECT set_config('pkg_lote_entrada.v_cancelando_impressao', coalesce(p_valor, 0)::integer::text, false);
        SELECT set_config('pkg_lote_entrada.v_motivo_nao_impressao', coalesce(p_motivo, ''), false);
    $$;
CREATE FUNCTION pkg_lote_entrada.set_setando_expedido_cancelado(p_valor numeric) RETURNS void
    LANGUAGE sql VOLATILE
    AS $$ SELECT set_config('pkg_lote_entrada.v_setando_expedido_cancelado', coalesce(p_valor, 0)::integer::text, false); $$;

CREATE SCHEMA IF NOT EXISTS pkg_item_recepcao_produto;
CREATE FUNCTION pkg_item_recepcao_produto.gera_numero_caixa(p_codigo_empresa numeric) RETURNS text
    LANGUAGE sql VOLATILE
    AS $$ SELECT pkg_lote_entrada.formata_numero_caixa(nextval('zeran_pcp.sq_numero_caixa'),
                                                       p_codigo_empresa::integer, NULL) $$;

CREATE SCHEMA IF NOT EXISTS pkg_conta_corrente_lote;
-- (box, reception item, product, warehouse, box number, production date,
--  weight, document, movement type, movement kind, 'E'/'S', pieces)
CREATE FUNCTION pkg_conta_corrente_lote.incluir(
        p_id_lote_entrada numeric, p_id_item_recepcao_produto numeric, p_sequencial_produto numeric,
        p_codigo_almoxarifado numeric, p_numero_caixa text, p_data_producao date, p_peso numeric,
        p_id_documento numeric, p_tipo_movimento numeric, p_especie_movimento text,
        p_operacao text, p_quantidade numeric) RETURNS bigint
    LANGUAGE plpgsql VOLATILE
    AS $$
DECLARE
    v_id bigint;
BEGIN
    IF p_operacao IS NULL OR p_operacao NOT IN ('E', 'S') THEN
        RAISE EXCEPTION 'Operação de estoque inválida: % (esperado E ou S)', coalesce(p_operacao, 'nula');
    END IF;
    INSERT INTO zeran_pcp.conta_corrente_lote
           (id_lote_entrada, id_item_recepcao_produto, sequencial_produto, codigo_almoxarifado, numero_caixa,
            data_producao, peso, id_documento, tipo_movimento, especie_movimento, operacao, quantidade, usuario)
    VALUES (p_id_lote_entrada, p_id_item_recepcao_produto, p_sequencial_produto, p_codigo_almoxarifado,
            p_numero_caixa, p_data_producao, p_peso, p_id_documento, p_tipo_movimento, p_especie_movimento,
            p_operacao, p_quantidade, zeran.usuario())
    RETURNING id_conta_corrente_lote INTO v_id;
    RETURN v_id;
END $$;

-- ---------------------------------------------------------------- quartering
CREATE TABLE zeran_pcp.regra_quarteio_automatico (
    sequencial_produto  bigint PRIMARY KEY REFERENCES zeran_ven.produto,
    ativo               smallint NOT NULL DEFAULT 1
);

CREATE SCHEMA IF NOT EXISTS pkg_regra_quarteio_automatico;
CREATE FUNCTION pkg_regra_quarteio_automatico.produto_quarteio_automatico(p_sequencial_produto numeric)
    RETURNS integer
    LANGUAGE sql STABLE
    AS $$
        SELECT CASE WHEN EXISTS (SELECT 1 FROM zeran_pcp.regra_quarteio_automatico
                                  WHERE sequencial_produto = p_sequencial_produto AND ativo = 1)
                    THEN 1 ELSE 0 END
    $$;

CREATE SCHEMA IF NOT EXISTS pkg_quarteio;

-- Piece flags A1..B3 of a slaughter record follow its live quarters: side
-- 1 is A, side 2 is B; piece types 1 (hind), 2 ("PA"), 3 (fore).
CREATE FUNCTION pkg_quarteio.recalcula_pecas(p_id_registro_abate numeric) RETURNS void
    LANGUAGE sql VOLATILE
    AS $$
        UPDATE zeran_pec.registro_abate r
           SET a1 = f.a1, a2 = f.a2, a3 = f.a3, b1 = f.b1, b2 = f.b2, b3 = f.b3
          FROM (SELECT max(CASE WHEN banda = 1 AND tipo_peca = 1 THEN 1 ELSE 0 END) a1,
                       max(CASE WHEN banda = 1 AND tipo_peca = 2 THEN 1 ELSE 0 END) a2,
                       max(CASE WHEN banda = 1 AND tipo_peca = 3 THEN 1 ELSE 0 END) a3,
                       max(CASE WHEN banda = 2 AND tipo_peca = 1 THEN 1 ELSE 0 END) b1,
                       max(CASE WHEN banda = 2 AND tipo_peca = 2 THEN 1 ELSE 0 END) b2,
                       max(CASE WHEN banda = 2 AND tipo_peca = 3 THEN 1 ELSE 0 END) b3
                  FROM zeran_pcp.quarteio
                 WHERE id_registro_abate = p_id_registro_abate AND data_estorno IS NULL) f
         WHERE r.id_registro_abate = p_id_registro_abate;
    $$;

-- Automatic quartering of one carcass side: the quarter just recorded is
-- stamped as automatic ('A' unless it already has an origin) and the
-- record's piece flags are brought up to date.
CREATE FUNCTION pkg_quarteio.gerar_quarteio_automatico(
        p_id_registro_abate numeric, p_banda numeric, p_id_quarteio numeric, p_sequencial_produto numeric)
    RETURNS void
    LANGUAGE plpgsql VOLATILE
    AS $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM zeran_pec.registro_abate WHERE id_registro_abate = p_id_registro_abate) THEN
        RAISE EXCEPTION 'Registro de abate % não encontrado!', p_id_registro_abate;
    END IF;
    UPDATE zeran_pcp.quarteio
       SET origem = coalesce(origem, 'A'),
           sequencial_produto = coalesce(sequencial_produto, p_sequencial_produto),
           banda = coalesce(banda, p_banda::integer)
     WHERE id_quarteio = p_id_quarteio;
    PERFORM pkg_quarteio.recalcula_pecas(p_id_registro_abate);
END $$;

-- Undoes the automatic quartering of a side: its live automatic quarters
-- are reversed and the piece flags recomputed.
CREATE FUNCTION pkg_quarteio.estornar_quarteio_automatico(p_id_registro_abate numeric, p_banda numeric)
    RETURNS void
    LANGUAGE plpgsql VOLATILE
    AS $$
BEGIN
    UPDATE zeran_pcp.quarteio
       SET data_estorno = zeran.sysdate(), usuario_estorno = zeran.usuario()
     WHERE id_registro_abate = p_id_registro_abate AND banda = p_banda
       AND origem = 'A' AND data_estorno IS NULL;
    PERFORM pkg_quarteio.recalcula_pecas(p_id_registro_abate);
END $$;

-- ---------------------------------------------------------------- pallets, scales, weighings
CREATE SCHEMA IF NOT EXISTS pkg_pallet;
-- Releases every box of the pallet and stamps the pallet as dismantled.
CREATE FUNCTION pkg_pallet.desmontar_pallet(p_id_pallet numeric, p_automatico numeric) RETURNS void
    LANGUAGE plpgsql VOLATILE
    AS $$
BEGIN
    UPDATE zeran_pcp.lote_entrada SET id_pallet = NULL WHERE id_pallet = p_id_pallet;
    UPDATE zeran_pcp.pallet
       SET data_desmontagem = zeran.sysdate(), usuario_desmontagem = zeran.usuario()
     WHERE id_pallet = p_id_pallet;
END $$;

CREATE SCHEMA IF NOT EXISTS pkg_parametro_balanca_item;
CREATE FUNCTION pkg_parametro_balanca_item.setar_porta_serial_balanca(
        p_id_parametro_balanca_item numeric, p_porta text) RETURNS void
    LANGUAGE plpgsql VOLATILE
    AS $$
BEGIN
    UPDATE zeran_pcp.parametro_balanca_item SET porta = p_porta
     WHERE id_parametro_balanca_item = p_id_parametro_balanca_item;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Balança % não encontrada!', p_id_parametro_balanca_item;
    END IF;
END $$;

CREATE SCHEMA IF NOT EXISTS pkg_pesagem_desossa;
CREATE FUNCTION pkg_pesagem_desossa.inserir_registro_capote(p_id_pesagem_desossa numeric) RETURNS void
    LANGUAGE sql VOLATILE
    AS $$ INSERT INTO zeran_pec.registro_capote (id_pesagem_desossa) VALUES (p_id_pesagem_desossa); $$;

-- ---------------------------------------------------------------- destination markets, hours
-- The first market (by abbreviation) among the destinations of the order's
-- sales orders for which a carcass of the slaughter lot has an anomaly that
-- disqualifies it; null when there is none.
CREATE FUNCTION zeran_pec.desclassifica_destino_abate(p_id_lote_abate numeric, p_id_ordem_producao numeric)
    RETURNS text
    LANGUAGE sql STABLE
    AS $$
        SELECT min(d.sigla || ' - ' || d.descricao)
          FROM zeran_pcp.ordem_producao op
          JOIN zeran_pcp.item_tabela_pcp it ON it.id_tabela_pcp = op.id_tabela_pcp
          JOIN zeran_ven.ordem_venda ov ON ov.id_ordem_venda = it.id_ordem_venda
          JOIN zeran_pec.destino_abate d ON d.id_destino_abate = ov.id_destino_abate
          JOIN zeran_pec.destino_abate_motivo dm ON dm.id_destino_abate = d.id_destino_abate
                                                AND dm.desclassifica = 1
         WHERE op.id_ordem_producao = p_id_ordem_producao
           AND EXISTS (SELECT 1
                         FROM zeran_pec.registro_abate r
                         JOIN zeran_pec.historico_anomalia a ON a.id_registro_abate = r.id_registro_abate
                        WHERE r.id_lote_abate = p_id_lote_abate
                          AND a.motivo_desclassificacao = dm.motivo_desclassificacao)
    $$;

-- Difference of two date-times in days (fractions included), as the ERP's
-- date arithmetic gives it; HORAS turns it into hours.
CREATE FUNCTION zeran.diferenca_data_hora(p_maior timestamp, p_menor timestamp) RETURNS numeric
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT (extract(epoch FROM (p_maior - p_menor)) / 86400)::numeric $$;

CREATE FUNCTION zeran.horas(p_diferenca numeric) RETURNS numeric
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT round(p_diferenca * 24, 6) $$;

-- Box tare of a product: individual packaging per piece plus collective
-- packaging per box, plus the fixed packaging weight once per box. Null for
-- an unknown product. The second argument is kept for the call's shape.
CREATE FUNCTION zeran_ven.peso_bruto_produto(
        p_sequencial_produto numeric, p_reservado numeric, p_pecas numeric, p_caixas numeric)
    RETURNS numeric
    LANGUAGE sql STABLE
    AS $$
        SELECT round(coalesce(p.embalagem_individual, 0) * coalesce(p_pecas, 0)
                   + (coalesce(p.embalagem_coletiva, 0) + coalesce(p.peso_embalagem, 0)) * coalesce(p_caixas, 0), 3)
          FROM zeran_ven.produto p
         WHERE p.sequencial_produto = p_sequencial_produto
    $$;

CREATE SCHEMA IF NOT EXISTS pkg_item_pedido_lote;
CREATE FUNCTION pkg_item_pedido_lote.atualiza_item_pedido(p_sequencial_item_pedido numeric) RETURNS void
    LANGUAGE sql VOLATILE
    AS $$
        INSERT INTO zeran_ven.item_pedido (sequencial_item_pedido, peso_alocado, quantidade_alocada)
        SELECT p_sequencial_item_pedido, coalesce(sum(peso), 0), count(*)
          FROM zeran_ven.item_pedido_lote
         WHERE sequencial_item_pedido = p_sequencial_item_pedido
        ON CONFLICT (sequencial_item_pedido) DO UPDATE
           SET peso_alocado = excluded.peso_alocado, quantidade_alocada = excluded.quantidade_alocada;
    $$;

CREATE SCHEMA IF NOT EXISTS pkg_layout_exp;
CREATE FUNCTION pkg_layout_exp.setar_data_utilizacao(p_id_layout_exp numeric) RETURNS void
    LANGUAGE sql VOLATILE
    AS $$ UPDATE zeran_ven.layout_exp SET data_utilizacao = zeran.sysdate() WHERE id_layout_exp = p_id_layout_exp; $$;
