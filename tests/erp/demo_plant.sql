-- The demo plant carries a newcomer from the order list to a first
-- weighing, as the library's own session (login + SET ROLE) sees it.
\set ON_ERROR_STOP 1
SET client_min_messages = warning;

-- Re-dating moves an old working day to today and keeps the two
-- production dates equal.
UPDATE zeran_pcp.tabela_pcp SET data_programacao = current_date - 3 WHERE id_tabela_pcp BETWEEN 1 AND 6;
UPDATE zeran_pcp.ordem_producao SET data = current_date - 3, data_abate = data_abate - interval '3 days'
 WHERE id_ordem_producao BETWEEN 1 AND 7;
UPDATE zeran_pcp.historico_horas_tabela_pcp SET data_inicio = data_inicio - interval '3 days',
       data_fim = data_fim - interval '3 days' WHERE id_tabela_pcp BETWEEN 1 AND 6;
\ir ../../erp/demo/redate.sql
DO $$
BEGIN
    ASSERT NOT EXISTS (SELECT 1 FROM zeran_pcp.ordem_producao o
                         JOIN zeran_pcp.tabela_pcp t USING (id_tabela_pcp)
                        WHERE o.id_ordem_producao BETWEEN 1 AND 7
                          AND (o.data <> current_date OR t.data_programacao <> o.data)), 'dates not moved to today';
    ASSERT (SELECT min(data_inicio)::date FROM zeran_pcp.historico_horas_tabela_pcp) = current_date;
    -- the export order's slaughter date moves with its carcasses
    ASSERT (SELECT o.data_abate = current_date - 2 FROM zeran_pcp.ordem_producao o WHERE id_ordem_producao = 7);
END $$;

SET SESSION AUTHORIZATION operador;
SET ROLE zeran_user;

DO $$
DECLARE
    n integer;
    r record;
BEGIN
    -- the operator's lines, company allowed, default deboning line first
    ASSERT (SELECT string_agg(l.tipo_processo, '' ORDER BY l.id_linha_producao)
              FROM zeran_pcp.linha_producao l
              JOIN zeran_pcp.usuario_linha_producao u ON u.id_linha_producao = l.id_linha_producao
             WHERE u.usuario = trim(zeran.usuario()) AND l.ativa = 1
               AND zeran.permissao_empresa(l.codigo_empresa) = 1) = 'DI';

    -- today's orders of the deboning line, in the situations the list shows
    SELECT count(*) INTO n
      FROM zeran_pcp.ordem_producao o
      JOIN zeran_pcp.tabela_pcp t ON t.id_tabela_pcp = o.id_tabela_pcp
      JOIN zeran_pcp.procedencia p ON p.id_procedencia = o.id_procedencia
     WHERE t.id_linha_producao = 1 AND t.data_programacao = zeran.sysdate()::date;
    ASSERT n >= 3, 'orders of the deboning line today: ' || n;
    ASSERT (SELECT array_agg(DISTINCT pkg_historico_horas_tabela_pcp.situacao_tabela_pcp(id_tabela_pcp)
                             ORDER BY pkg_historico_horas_tabela_pcp.situacao_tabela_pcp(id_tabela_pcp))
              FROM zeran_pcp.tabela_pcp WHERE id_linha_producao = 1) = ARRAY['Iniciada', 'Programada'];
    ASSERT (SELECT count(*) FROM zeran_pcp.tabela_pcp t WHERE id_linha_producao = 2
               AND pkg_historico_horas_tabela_pcp.situacao_historico(t.id_tabela_pcp) NOT IN ('A', 'E')) >= 1,
           'a deactivated industrial table for the situation filter';

    -- the station and its default scale item on the simulator
    SELECT b.*, i.comunicacao, i.ip, i.ip_porta, coalesce(m.rotina, 'G') AS rotina
      INTO r
      FROM zeran_pcp.parametro_balanca b
      LEFT JOIN zeran_pcp.parametro_balanca_item i
             ON i.id_parametro_balanca = b.id_parametro_balanca AND coalesce(i.padrao, 1) = 1
      LEFT JOIN zeran_pcp.balanca m ON m.id_balanca = i.id_balanca
     WHERE b.codigo_empresa = pkg_zeran.get_empresa() AND b.estacao = 'ESTACAO01';
    ASSERT r.comunicacao = 'I' AND r.ip = '127.0.0.1' AND r.ip_porta = 4001 AND r.rotina = 'G', 'scale item';
    ASSERT r.ip_impressora = '127.0.0.1' AND r.ip_porta_impressora = 9100, 'label printer';
    ASSERT r.resolucao_impressora_zebra = '1' AND r.numero_decimais = 3;

    -- rights of the operator
    ASSERT (SELECT permitir_pesagem_desossa_aut = 1 AND permite_pesagem_desossa_manual = 1
              FROM zeran_rh.funcionario WHERE username LIKE trim(zeran.usuario()));

    -- the raw material's weight limits are 5 to 15 kg: the minimum is limite_peso_minimo percent
    -- of the product's average gross weight (not that weight less the percentage: the two agree
    -- only at 50, and limits 80 and 20 on 10 kg give 8 to 12 kg), the maximum is that weight plus
    -- limite_peso_maximo percent of it
    SELECT pa.limite_peso_minimo * p.peso_bruto / 100 AS minimo,
           p.peso_bruto + pa.limite_peso_maximo * p.peso_bruto / 100 AS maximo
      INTO r
      FROM zeran_pcp.ordem_producao o
      JOIN zeran_ven.produto p ON p.sequencial_produto = o.sequencial_produto
      JOIN zeran_pcp.parametros pa ON pa.codigo_empresa = o.codigo_empresa
     WHERE o.id_ordem_producao = 1;
    ASSERT r.minimo = 5, format('weight minimum %s, not 5', r.minimo);
    ASSERT r.maximo = 15, format('weight maximum %s, not 15', r.maximo);

    -- one configuration row and one parameter row per table the station opens
    ASSERT (SELECT count(*) FROM zeran.config_zeran) = 1;
    ASSERT (SELECT count(*) FROM zeran_pec.parametros WHERE codigo_empresa = 1) = 1;
    ASSERT (SELECT count(*) FROM zeran_ven.parametros WHERE codigo_empresa = 1) = 1;
    ASSERT (SELECT count(*) FROM zeran_pcp.parametro_numero_etiqueta WHERE codigo_empresa = 1) = 1;
END $$;

-- Label layouts: ZPL for three resolutions, each with the logo and two GS1-128 symbols; the
-- box number sits where the barcode layout for the first symbol's length says, and the layouts
-- of the single symbol printed before stay.
DO $$
DECLARE
    l zeran_ven.layout_exp%ROWTYPE;
    zpl text;
    sql text;
    simbolo record;
    lido text;
    p record;
    grf text;
BEGIN
    SELECT * INTO l FROM zeran_ven.layout_exp WHERE id_layout_exp = 2;
    ASSERT l.novo_layout = 1 AND l.ativo = 1;
    FOREACH zpl IN ARRAY ARRAY[l.layout_etiqueta, l.layout_etiqueta_300dpi, l.layout_etiqueta_600dpi] LOOP
        ASSERT zpl LIKE '^XA%^XZ';
        ASSERT zpl LIKE '%^BC%D^FD<<GS1\_CAIXA>>^FS%' AND zpl LIKE '%^BC%D^FD<<GS1\_LOTE>>^FS%', zpl;
        ASSERT zpl LIKE '%^XGR:LOGO.GRF,%', zpl;
    END LOOP;
    sql := replace(l.sql, ':ID_LOTE_ENTRADA', '1');
    EXECUTE 'SELECT "GS1_CAIXA", "GS1_LOTE" FROM (' || sql || ') x' INTO simbolo;
    ASSERT simbolo."GS1_CAIXA" = '(01)99520001010012(3103)012500(21)00000001', simbolo."GS1_CAIXA";
    ASSERT simbolo."GS1_LOTE" = '(11)' || to_char(current_date, 'YYMMDD') || '(17)'
                          || to_char(current_date + 30, 'YYMMDD') || '(10)L001', simbolo."GS1_LOTE";
    -- what a reader returns: AIs without parentheses, no separator needed
    lido := replace(replace(simbolo."GS1_CAIXA", '(', ''), ')', '');
    ASSERT length(lido) = 36, lido;
    SELECT i.posicao, i.qtd_digitos INTO p
      FROM zeran_pcp.parametro_codigo_barras c
      JOIN zeran_pcp.item_parametro_codigo_barras i ON i.id_parametro_codigo_barras = c.id_parametro_codigo_barras
     WHERE c.campo_chave = length(lido) AND i.coluna_relacionada = 'NUMERO_CAIXA';
    ASSERT substr(lido, p.posicao, p.qtd_digitos) = '00000001', lido;
    ASSERT (SELECT count(*) FROM zeran_pcp.parametro_codigo_barras c
              JOIN zeran_pcp.item_parametro_codigo_barras i USING (id_parametro_codigo_barras)
             WHERE c.campo_chave IN (42, 43) AND i.coluna_relacionada = 'NUMERO_CAIXA'
               AND i.posicao = 29 AND i.qtd_digitos = 8) = 2;
    -- the layout's graphic package holds the logo it recalls: a ~DG whose byte count matches its
    -- hexadecimal rows
    SELECT a.arquivo INTO grf
      FROM zeran_ven.layout_exp_grf g JOIN zeran_pcp.arquivos_grf a USING (id_pacote_grf)
     WHERE g.id_layout_exp = 2 AND a.nome_arquivo = 'LOGO.GRF';
    ASSERT grf LIKE '~DGR:LOGO.GRF,%' AND length(grf) > 2000;
    ASSERT split_part(substr(grf, 1, strpos(grf, E'\n') - 1), ',', 2)::int * 2
           = length(regexp_replace(substr(grf, strpos(grf, E'\n')), '[^0-9A-F]', '', 'g'));
    -- the line entry label (old layout) has lines of fields
    ASSERT (SELECT count(*) FROM zeran_ven.layout_exp_registro r
              JOIN zeran_ven.layout_exp_campo c USING (id_layout_exp_registro)
             WHERE r.id_layout_exp = 1 AND c.tipo = 'V') >= 4;
END $$;

-- The first weighing of order 1 with the library's privileges.
DO $$
DECLARE
    id bigint := nextval('zeran_pec.sq_pesagem_desossa');
    num integer;
BEGIN
    SELECT coalesce(max(numero), 0) + 1 INTO num FROM zeran_pec.pesagem_desossa WHERE id_ordem_producao = 1;
    INSERT INTO zeran_pec.pesagem_desossa (id_pesagem_desossa, numero, peso, id_ordem_producao, sequencial_produto,
            id_especie_gado, id_tipificacao_gado, id_qualidade_carcaca, usuario, id_parametro_lote, data_movimento,
            forma_entrada, nome_terminal, tara_gancheira, tara_carretilha)
    VALUES (id, num, 10.215, 1, 1, 1, 1, 1, trim(zeran.usuario()), 1, zeran.sysdate(), 'B', 'ESTACAO01', 0, 0);
    UPDATE zeran_pcp.ordem_producao SET situacao = 'P' WHERE id_ordem_producao = 1;
    PERFORM pkg_pesagem_desossa.inserir_registro_capote(id);
    INSERT INTO zeran_pec.pesagem_desossa_log (id_pesagem_desossa_log, id_pesagem_desossa, data, username, descricao,
                                               liberacao, id_ordem_producao)
    VALUES (nextval('zeran_pec.sq_pesagem_desossa_log'), id, localtimestamp(0), zeran.usuario(), 'LIBERADO', 1, 1);
    ASSERT num = 1;
    ASSERT (SELECT sq_conta_corrente_entrada IS NOT NULL FROM zeran_pec.pesagem_desossa WHERE id_pesagem_desossa = id);
END $$;

-- The library's session may not change configuration.
DO $$
BEGIN
    UPDATE zeran_pcp.parametros SET limite_peso_minimo = 0;
    RAISE EXCEPTION 'configuration writable';
EXCEPTION WHEN insufficient_privilege THEN
    NULL;
END $$;

-- The export order (7, planning 6, started) against its two markets: every carcass demand on,
-- no destination label asked for; its lot holds a carcass that meets them and one failing each.
DO $$
DECLARE
    d record;
BEGIN
    ASSERT pkg_historico_horas_tabela_pcp.situacao_tabela_pcp(6) = 'Iniciada';
    SELECT max(m.data_abate) AS data_abate, max(m.ph) AS ph, max(m.tempo_maturacao) AS tempo_maturacao,
           max(m.classificado_abate) AS classificado, max(m.exigencia_cronologia) AS cronologia,
           max(m.imprime_etiqueta) AS etiqueta, max(m.minimo_ph_maturado) AS minimo,
           min(m.limite_ph_maturado) AS maximo, max(m.quantidade_tempo) AS horas,
           min(m.mes_maximo_cronologia) AS meses, count(*) AS mercados, max(o.data_abate) AS abate_op
      INTO d
      FROM zeran_pcp.ordem_producao o
      JOIN zeran_pcp.item_tabela_pcp i ON i.id_tabela_pcp = o.id_tabela_pcp
      JOIN zeran_ven.ordem_venda v ON v.id_ordem_venda = i.id_ordem_venda
      JOIN zeran_pec.destino_abate m ON m.id_destino_abate = v.id_destino_abate
     WHERE o.id_ordem_producao = 7;
    ASSERT (d.data_abate, d.ph, d.tempo_maturacao, d.classificado, d.cronologia, d.etiqueta, d.mercados)
           = (1::smallint, 1::smallint, 1::smallint, 1::smallint, 1::smallint, 0::smallint, 2::bigint), d::text;
    ASSERT (d.minimo, d.maximo, d.horas, d.meses) = (5.5, 6.0, 24, 30), d::text;
    ASSERT NOT EXISTS (SELECT 1 FROM zeran_pec.registro_abate
                        WHERE id_lote_abate = 2 AND data_abate IS DISTINCT FROM d.abate_op), 'slaughter dates';
    -- chamber hours and pH per carcass: 3 passes, 4 pH, 5 maturation
    ASSERT (SELECT string_agg(concat(i.id_registro_abate - 1000000000000, ':', i.valor_ph, '/',
                                     trunc(zeran.horas(zeran.diferenca_data_hora(h.data_abertura_camara,
                                                                                h.data_fechamento_camara)))),
                              ' ' ORDER BY i.id_registro_abate)
              FROM zeran_pec.historico_abertura_camara_item i
              JOIN zeran_pec.historico_abertura_camara h USING (id_historico_abertura_camara)
             WHERE i.id_registro_abate BETWEEN 1000000000003 AND 1000000000007) = '3:5.7/36 4:6.3/36 5:5.7/16 6:5.8/36 7:5.6/36';
    -- 6 is disqualified on side B only, 7 is older than 30 months
    ASSERT (SELECT string_agg(banda || ' ' || motivo_desclassificacao, ',') FROM zeran_pec.historico_anomalia
             WHERE id_registro_abate = 1000000000006) = 'B FRATURA';
    ASSERT (SELECT i.meses_inicio > 30 FROM zeran_pec.registro_abate r JOIN zeran_pec.idade i USING (id_idade)
             WHERE r.id_registro_abate = 1000000000007);
    -- each carcass has a box with a live quarter; 6 has both sides
    ASSERT (SELECT string_agg(concat(q.id_registro_abate - 1000000000000, q.banda, '=', l.numero_caixa), ' '
                              ORDER BY l.id_lote_entrada)
              FROM zeran_pcp.quarteio q JOIN zeran_pcp.lote_entrada l USING (id_lote_entrada)
             WHERE q.id_registro_abate BETWEEN 1000000000003 AND 1000000000007 AND q.data_estorno IS NULL
               AND l.cancelado = 0 AND l.data_abate = d.abate_op)
           = '31=00000004 41=00000005 51=00000006 61=00000007 62=00000008 71=00000009';
    ASSERT (SELECT gerar_estoque_abate FROM zeran.config_zeran) = 'X';
END $$;
