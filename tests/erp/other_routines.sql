-- The remaining server routines, each with the results the library relies on.
\set ON_ERROR_STOP 1
SET client_min_messages = warning;

-- Box tare: individual packaging per piece + (collective + fixed) per box.
UPDATE zeran_ven.produto SET embalagem_individual = 0.050, embalagem_coletiva = 0.800, peso_embalagem = 0.100
 WHERE sequencial_produto = 2;
DO $$
DECLARE
    r record;
BEGIN
    FOR r IN SELECT * FROM (VALUES
            (2, 1, 1, 0.950), (2, 10, 1, 1.400), (2, 0, 0, 0.000), (2, 4, 2, 2.000),
            (1, 1, 1, 0.000)) v(produto, pecas, caixas, tara)
    LOOP
        ASSERT zeran_ven.peso_bruto_produto(r.produto, 0, r.pecas, r.caixas) = r.tara,
               format('%s %s %s', r.produto, r.pecas, r.caixas);
    END LOOP;
    ASSERT zeran_ven.peso_bruto_produto(424242, 0, 1, 1) IS NULL;
END $$;

-- Hours between two date-times; the caller truncates to whole hours.
DO $$
DECLARE
    r record;
BEGIN
    FOR r IN SELECT * FROM (VALUES
            (timestamp '2024-03-02 06:00', timestamp '2024-03-01 06:00', 24),
            (timestamp '2024-03-01 08:59:59', timestamp '2024-03-01 06:00', 2),
            (timestamp '2024-03-01 06:00', timestamp '2024-03-01 06:00', 0),
            (timestamp '2024-03-31 12:00', timestamp '2024-03-01 00:00', 732)) v(maior, menor, horas)
    LOOP
        ASSERT trunc(zeran.horas(zeran.diferenca_data_hora(r.maior, r.menor))) = r.horas,
               format('%s - %s = %s', r.maior, r.menor, zeran.horas(zeran.diferenca_data_hora(r.maior, r.menor)));
    END LOOP;
    ASSERT zeran.horas(zeran.diferenca_data_hora(NULL, timestamp '2024-01-01')) IS NULL;
END $$;

-- Disqualification: order 3's item sold to the EU market; a carcass of
-- lot 1 with a bruise disqualifies the lot for that market only.
INSERT INTO zeran_ven.ordem_venda (id_ordem_venda, id_destino_abate) VALUES (1, 2);
UPDATE zeran_pcp.item_tabela_pcp SET id_ordem_venda = 1 WHERE id_tabela_pcp = 2;
DO $$
BEGIN
    ASSERT zeran_pec.desclassifica_destino_abate(1, 3) IS NULL, 'no anomaly yet';
    INSERT INTO zeran_pec.historico_anomalia (id_registro_abate, banda, motivo_desclassificacao)
    VALUES (1000000000002, 'A', 'CONTUSÃO');
    ASSERT zeran_pec.desclassifica_destino_abate(1, 3) LIKE 'UE%', zeran_pec.desclassifica_destino_abate(1, 3);
    ASSERT zeran_pec.desclassifica_destino_abate(1, 1) IS NULL, 'order without export item';
    UPDATE zeran_pec.destino_abate_motivo SET desclassifica = 0;
    ASSERT zeran_pec.desclassifica_destino_abate(1, 3) IS NULL, 'motive that does not disqualify';
END $$;

-- Automatic quartering keeps the piece flags A1..B3 of the slaughter record.
DO $$
DECLARE
    q bigint;
    f text;
BEGIN
    ASSERT pkg_regra_quarteio_automatico.produto_quarteio_automatico(4) = 1;
    ASSERT pkg_regra_quarteio_automatico.produto_quarteio_automatico(2) = 0;
    -- the demo's forequarter of side 1 is already flagged
    ASSERT (SELECT a3 FROM zeran_pec.registro_abate WHERE id_registro_abate = 1000000000001) = 1;
    q := nextval('zeran_pcp.sq_quarteio');
    INSERT INTO zeran_pcp.quarteio (id_quarteio, id_registro_abate, tipo_peca, banda, sequencial_produto, peso, tara)
    VALUES (q, 1000000000001, 1, 2, 4, 60.1, -1.5);
    PERFORM pkg_quarteio.gerar_quarteio_automatico(1000000000001, 2, q, 4);
    SELECT concat(a1, a2, a3, b1, b2, b3) INTO f FROM zeran_pec.registro_abate WHERE id_registro_abate = 1000000000001;
    ASSERT f = '001100', f;
    ASSERT (SELECT origem FROM zeran_pcp.quarteio WHERE id_quarteio = q) = 'A';
    PERFORM pkg_quarteio.estornar_quarteio_automatico(1000000000001, 2);
    SELECT concat(a1, a2, a3, b1, b2, b3) INTO f FROM zeran_pec.registro_abate WHERE id_registro_abate = 1000000000001;
    ASSERT f = '001000', 'side 2 undone, side 1 kept: ' || f;
    ASSERT (SELECT data_estorno IS NOT NULL FROM zeran_pcp.quarteio WHERE id_quarteio = q);
    -- the original (non-automatic) quarter is never reversed by it
    PERFORM pkg_quarteio.estornar_quarteio_automatico(1000000000001, 1);
    ASSERT (SELECT data_estorno FROM zeran_pcp.quarteio WHERE id_quarteio = 1) IS NULL;
END $$;

-- Small effects: detected serial port, layout use date, sales item totals,
-- weighing trail.
DO $$
BEGIN
    PERFORM pkg_parametro_balanca_item.setar_porta_serial_balanca(11, 'COM3');
    ASSERT (SELECT porta FROM zeran_pcp.parametro_balanca_item WHERE id_parametro_balanca_item = 11) = 'COM3';
    BEGIN
        PERFORM pkg_parametro_balanca_item.setar_porta_serial_balanca(999999, 'COM3');
        RAISE EXCEPTION 'unknown item accepted';
    EXCEPTION WHEN raise_exception THEN
        ASSERT SQLERRM LIKE 'Balança%', SQLERRM;
    END;

    PERFORM pkg_layout_exp.setar_data_utilizacao(2);
    ASSERT (SELECT data_utilizacao BETWEEN localtimestamp(0) - interval '1 minute' AND clock_timestamp()::timestamp
              FROM zeran_ven.layout_exp WHERE id_layout_exp = 2);

    INSERT INTO zeran_ven.item_pedido_lote (sequencial_item_pedido, peso) VALUES (55, 10.5), (55, 4.5), (56, 1);
    PERFORM pkg_item_pedido_lote.atualiza_item_pedido(55);
    DELETE FROM zeran_ven.item_pedido_lote WHERE sequencial_item_pedido = 55 AND peso = 4.5;
    PERFORM pkg_item_pedido_lote.atualiza_item_pedido(55);
    ASSERT (SELECT (peso_alocado, quantidade_alocada) = (10.5, 1) FROM zeran_ven.item_pedido
             WHERE sequencial_item_pedido = 55);

    PERFORM pkg_pesagem_desossa.inserir_registro_capote(12345);
    ASSERT EXISTS (SELECT 1 FROM zeran_pec.registro_capote WHERE id_pesagem_desossa = 12345);
END $$;

-- IN-lists sent as text: dates dd/mm/yyyy, numbers with either separator.
DO $$
BEGIN
    PERFORM zeran.insere_clausula_in(3, '12');
    PERFORM zeran.insere_clausula_in(3, '12,5');
    PERFORM zeran.insere_clausula_in(3, '03/04/2024');
    PERFORM zeran.insere_clausula_in(3, 'ABC');
    ASSERT (SELECT array_agg(numero ORDER BY numero) FROM zeran.clausula_in WHERE chave = 3 AND numero IS NOT NULL)
           = ARRAY[12, 12.5]::numeric[];
    ASSERT (SELECT data FROM zeran.clausula_in WHERE chave = 3 AND data IS NOT NULL) = timestamp '2024-04-03';
    ASSERT (SELECT count(*) FROM zeran.clausula_in WHERE chave = 3 AND caracter = 'ABC' AND numero IS NULL) = 1;
    DELETE FROM zeran.clausula_in WHERE chave = 3;
    ASSERT NOT EXISTS (SELECT 1 FROM zeran.clausula_in);
END $$;

-- Accounting inconsistencies: recorded, written to the session's list by
-- grava_inconsistencia, reset by zera_inconsistencia, emptied by the
-- library's delete.
SELECT pkg_inconsistencia_contabil.registra(1, '00000001', 'NF', '123', 'Conta contábil não parametrizada');
SELECT pkg_inconsistencia_contabil.registra(1, '00000002', 'NF', '124', repeat('x', 400));
DO $$
BEGIN
    PERFORM pkg_inconsistencia_contabil.falha('falhou');
EXCEPTION WHEN OTHERS THEN
    NULL;
END $$;
SELECT pkg_inconsistencia_contabil.grava_inconsistencia();
DO $$
BEGIN
    ASSERT (SELECT count(*) FROM zeran_fis.inconsistencia_contabilizacao) = 2;
    ASSERT (SELECT length(substr(descricao_erro, 1, 250)) FROM zeran_fis.inconsistencia_contabilizacao
             WHERE chave = '00000002') = 250;
    -- writing again does not repeat rows already written
    PERFORM pkg_inconsistencia_contabil.grava_inconsistencia();
    ASSERT (SELECT count(*) FROM zeran_fis.inconsistencia_contabilizacao) = 2;
    PERFORM pkg_inconsistencia_contabil.zera_inconsistencia();
    DELETE FROM zeran_fis.inconsistencia_contabilizacao;
    ASSERT NOT EXISTS (SELECT 1 FROM zeran_fis.inconsistencia_contabilizacao);
END $$;

-- TO_CHAR with NLS characters as old label layouts call it: D and G print the
-- given characters whatever the server's lc_numeric, literal '.' and ',' stay.
SET lc_numeric = 'C';
DO $$
DECLARE
    r record;
    nls text := 'NLS_NUMERIC_CHARACTERS='',.''';
BEGIN
    FOR r IN SELECT * FROM (VALUES
            (1234.5::numeric, 'FM9G990D000', nls, '1.234,500'),
            (1234.5, 'FM9990.00', nls, '1234.50'),
            (1234.5, 'FM9,990.00', nls, '1,234.50'),
            (-0.25, 'FM0D00', ',.', '-0,25'),
            (12, 'FM0000', nls, '0012'),
            (3.5, '"peso "FM0D0', nls, 'peso 3,5'),
            (7, 'FM0D0', NULL, '7.0'),
            (NULL, 'FM0D0', nls, NULL)) v(valor, mascara, nls_, esperado)
    LOOP
        ASSERT zeran.to_char_nls(r.valor, r.mascara, r.nls_) IS NOT DISTINCT FROM r.esperado,
               format('%s %s: %s', r.valor, r.mascara, zeran.to_char_nls(r.valor, r.mascara, r.nls_));
    END LOOP;
    -- a float column needs no cast
    ASSERT zeran.to_char_nls(2.5::double precision, 'FM0D00', nls) = '2,50';
END $$;
