-- Demo plant: one company with a deboning line ('D') and an industrialised
-- line ('I'), products, lots, slaughter records with quarters, planning
-- tables and orders for today, stations whose scale item points at the
-- scale simulator on 127.0.0.1:4001 and a label printer on 127.0.0.1:9100.
--
-- Loading it again refreshes configuration and master data; transactional
-- rows (orders, boxes, weighings) already there are left as they are.
-- psql variable :estacoes = comma-separated upper-case station names.

SET client_min_messages = warning;
BEGIN;
SELECT set_config('zeran.demo_estacoes', :'estacoes', true) \g /dev/null

CREATE TABLE IF NOT EXISTS zeran.demo_plant (
    id         smallint PRIMARY KEY DEFAULT 1 CHECK (id = 1),
    loaded_at  timestamp(0) NOT NULL
);
INSERT INTO zeran.demo_plant (loaded_at) VALUES (zeran.sysdate())
ON CONFLICT (id) DO UPDATE SET loaded_at = excluded.loaded_at;

-- ---------------------------------------------------------------- company and configuration
INSERT INTO zeran_fis.empresa (codigo_empresa, razao_social, sif) VALUES
    (1, 'FRIGORÍFICO DEMONSTRAÇÃO LTDA', '1234')
ON CONFLICT (codigo_empresa) DO UPDATE SET razao_social = excluded.razao_social, sif = excluded.sif;

INSERT INTO zeran.usuario_empresa (usuario, codigo_empresa) VALUES ('OPERADOR', 1), ('SUPERVISOR', 1)
ON CONFLICT DO NOTHING;

-- gerar_estoque_abate 'X': a carcass piece of a product with automatic quartering is quartered
-- as it is weighed.
INSERT INTO zeran.config_zeran (id, utiliza_rendimento, versao_controle_estoque, imprimir_etq_quarteio,
                                arquivo_balanca_desossa, gerar_estoque_abate)
VALUES (1, 0, 1, 1, NULL, 'X')
ON CONFLICT (id) DO UPDATE SET utiliza_rendimento = excluded.utiliza_rendimento,
    versao_controle_estoque = excluded.versao_controle_estoque,
    imprimir_etq_quarteio = excluded.imprimir_etq_quarteio,
    arquivo_balanca_desossa = excluded.arquivo_balanca_desossa,
    gerar_estoque_abate = excluded.gerar_estoque_abate;

-- Update-then-insert rather than ON CONFLICT, so that a refresh does not
-- draw identity values.
-- Only the supervisor may release (manual closing, weights out of limits).
CREATE TEMP TABLE demo_funcionario (nome text, username text, manual_permite smallint, manual smallint,
                                    aut smallint, leitor smallint, segunda_via smallint,
                                    liberacao smallint) ON COMMIT DROP;
INSERT INTO demo_funcionario VALUES
    ('OPERADOR DE DESOSSA', 'OPERADOR', 1, 1, 1, 1, 0, 0),
    ('SUPERVISOR DE PRODUÇÃO', 'SUPERVISOR', 1, 1, 1, 1, 1, 1);
UPDATE zeran_rh.funcionario f
   SET nome = d.nome, permite_pesagem_desossa_manual = d.manual_permite, pesagem_desossa_manual = d.manual,
       permitir_pesagem_desossa_aut = d.aut, pesagem_desossa_leitor = d.leitor,
       permite_impressao_2_via = d.segunda_via, permite_liberacao_pesagem = d.liberacao
  FROM demo_funcionario d
 WHERE f.username = d.username;
INSERT INTO zeran_rh.funcionario (nome, username, permite_pesagem_desossa_manual, pesagem_desossa_manual,
                                  permitir_pesagem_desossa_aut, pesagem_desossa_leitor, permite_impressao_2_via,
                                  permite_liberacao_pesagem)
SELECT d.nome, d.username, d.manual_permite, d.manual, d.aut, d.leitor, d.segunda_via, d.liberacao
  FROM demo_funcionario d
 WHERE NOT EXISTS (SELECT 1 FROM zeran_rh.funcionario f WHERE f.username = d.username);

-- ---------------------------------------------------------------- label layouts
-- Box label (new layout): ZPL per resolution with the logo of package 1 and
-- two GS1-128 symbols, as meat box labels carry them (mode D: the printer
-- starts each symbol with FNC1 and drops the parentheses).
--   Symbol 1: (01) GTIN-14, (3103) net weight, (21) box number, last. The
--   net weight may only travel with a variable measure GTIN, and the three
--   together are 36 characters, the box number at 29 (8 digits): no
--   separator is needed, since only the last AI has a variable length.
--   Symbol 2: (11) production and (17) expiry dates, (10) lot, last.
-- Both stay within 48 characters. An AI that follows one of variable length
-- needs an FNC1 first, written '>8' in the data: a plant that moves the
-- serial or the lot before another AI must add it, or the scanner reads the
-- two as one field. A weight of 1000 kg or more prints '######' rather than
-- a wrong weight; a product without a GTIN prints no first symbol, since a
-- weight without its trade item means nothing to the reader.
INSERT INTO zeran_ven.layout_exp (id_layout_exp, descricao, tipo, sql, ativo, novo_layout,
                                  layout_etiqueta, layout_etiqueta_300dpi, layout_etiqueta_600dpi)
VALUES (2, 'ETIQUETA CAIXA GS1-128', 'Z',
$sql$SELECT l.numero_caixa AS "NUMERO_CAIXA",
       p.codigo_produto AS "CODIGO_PRODUTO",
       p.descricao AS "DESCRICAO",
       e.razao_social AS "EMPRESA",
       e.sif AS "SIF",
       zeran.to_char_nls(l.peso, 'FM9990D000', 'NLS_NUMERIC_CHARACTERS='',.''') AS "PESO_LIQUIDO",
       zeran.to_char_nls(l.peso + coalesce(l.tara_total, 0), 'FM9990D000', 'NLS_NUMERIC_CHARACTERS='',.''') AS "PESO_BRUTO",
       coalesce(pl.numero_lote, '0000') AS "LOTE",
       to_char(l.data_producao, 'DD/MM/YYYY') AS "DATA_PRODUCAO",
       to_char(l.data_validade, 'DD/MM/YYYY') AS "DATA_VALIDADE",
       '(01)' || p.gtin
         || '(3103)' || to_char(round(l.peso * 1000), 'FM000000')
         || '(21)' || l.numero_caixa AS "GS1_CAIXA",
       concat('(11)' || to_char(l.data_producao, 'YYMMDD'),
              '(17)' || to_char(l.data_validade, 'YYMMDD'),
              '(10)' || pl.numero_lote) AS "GS1_LOTE"
  FROM zeran_pcp.lote_entrada l
  JOIN zeran_ven.produto p ON p.sequencial_produto = l.sequencial_produto
  JOIN zeran_mat.almoxarifado a ON a.codigo_almoxarifado = l.codigo_almoxarifado
  JOIN zeran_fis.empresa e ON e.codigo_empresa = a.codigo_empresa
  LEFT JOIN zeran_pcp.parametro_lote pl ON pl.id_parametro_lote = l.id_parametro_lote
 WHERE l.id_lote_entrada = :ID_LOTE_ENTRADA$sql$,
    1, 1,
$zpl$^XA^CI28^PW799^LL799
^FO20,20^XGR:LOGO.GRF,1,1^FS
^FO296,28^A0N,26,26^FB490,2,0,L^FD<<EMPRESA>>^FS
^FO296,96^A0N,24,24^FDSIF <<SIF>>^FS
^FO20,150^A0N,40,40^FB760,1,0,L^FD<<CODIGO_PRODUTO>> - <<DESCRICAO>>^FS
^FO20,206^A0N,28,28^FDPESO LIQ.: <<PESO_LIQUIDO>> kg   PESO BRUTO: <<PESO_BRUTO>> kg^FS
^FO20,246^A0N,28,28^FDLOTE: <<LOTE>>   CAIXA: <<NUMERO_CAIXA>>^FS
^FO20,286^A0N,28,28^FDPRODUCAO: <<DATA_PRODUCAO>>   VALIDADE: <<DATA_VALIDADE>>^FS
^FO30,340^BY3^BCN,120,Y,N,N,D^FD<<GS1_CAIXA>>^FS
^FO30,540^BY3^BCN,120,Y,N,N,D^FD<<GS1_LOTE>>^FS
^XZ$zpl$,
$zpl$^XA^CI28^PW1199^LL1199
^FO30,30^XGR:LOGO.GRF,1,1^FS
^FO444,42^A0N,39,39^FB720,2,0,L^FD<<EMPRESA>>^FS
^FO444,144^A0N,36,36^FDSIF <<SIF>>^FS
^FO30,225^A0N,60,60^FB1140,1,0,L^FD<<CODIGO_PRODUTO>> - <<DESCRICAO>>^FS
^FO30,309^A0N,42,42^FDPESO LIQ.: <<PESO_LIQUIDO>> kg   PESO BRUTO: <<PESO_BRUTO>> kg^FS
^FO30,369^A0N,42,42^FDLOTE: <<LOTE>>   CAIXA: <<NUMERO_CAIXA>>^FS
^FO30,429^A0N,42,42^FDPRODUCAO: <<DATA_PRODUCAO>>   VALIDADE: <<DATA_VALIDADE>>^FS
^FO45,510^BY4^BCN,180,Y,N,N,D^FD<<GS1_CAIXA>>^FS
^FO45,810^BY4^BCN,180,Y,N,N,D^FD<<GS1_LOTE>>^FS
^XZ$zpl$,
$zpl$^XA^CI28^PW2399^LL2399
^FO60,60^XGR:LOGO.GRF,3,3^FS
^FO888,84^A0N,78,78^FB1440,2,0,L^FD<<EMPRESA>>^FS
^FO888,288^A0N,72,72^FDSIF <<SIF>>^FS
^FO60,450^A0N,120,120^FB2280,1,0,L^FD<<CODIGO_PRODUTO>> - <<DESCRICAO>>^FS
^FO60,618^A0N,84,84^FDPESO LIQ.: <<PESO_LIQUIDO>> kg   PESO BRUTO: <<PESO_BRUTO>> kg^FS
^FO60,738^A0N,84,84^FDLOTE: <<LOTE>>   CAIXA: <<NUMERO_CAIXA>>^FS
^FO60,858^A0N,84,84^FDPRODUCAO: <<DATA_PRODUCAO>>   VALIDADE: <<DATA_VALIDADE>>^FS
^FO90,1020^BY9^BCN,360,Y,N,N,D^FD<<GS1_CAIXA>>^FS
^FO90,1620^BY9^BCN,360,Y,N,N,D^FD<<GS1_LOTE>>^FS
^XZ$zpl$)
ON CONFLICT (id_layout_exp) DO UPDATE SET descricao = excluded.descricao, tipo = excluded.tipo,
    sql = excluded.sql, ativo = excluded.ativo, novo_layout = excluded.novo_layout,
    layout_etiqueta = excluded.layout_etiqueta, layout_etiqueta_300dpi = excluded.layout_etiqueta_300dpi,
    layout_etiqueta_600dpi = excluded.layout_etiqueta_600dpi;

-- Line entry label printed after a weighing (old layout: lines of fields).
-- Old layouts reach the printer in windows-1252, the code page ^CI27 names.
INSERT INTO zeran_ven.layout_exp (id_layout_exp, descricao, tipo, sql, ativo, novo_layout)
VALUES (1, 'ETIQUETA ENTRADA DESOSSA', 'Z',
$sql$SELECT pd.id_ordem_producao AS "ORDEM",
       pd.numero AS "NUMERO",
       p.codigo_produto AS "CODIGO",
       p.descricao AS "DESCRICAO",
       pd.peso AS "PESO",
       pd.data_movimento AS "DATA"
  FROM zeran_pec.pesagem_desossa pd
  JOIN zeran_ven.produto p ON p.sequencial_produto = pd.sequencial_produto
 WHERE pd.id_ordem_producao = :ID_ORDEM_PRODUCAO
 ORDER BY pd.id_pesagem_desossa DESC
 LIMIT 1$sql$, 1, 0)
ON CONFLICT (id_layout_exp) DO UPDATE SET descricao = excluded.descricao, sql = excluded.sql,
    ativo = excluded.ativo, novo_layout = excluded.novo_layout;

INSERT INTO zeran_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo) VALUES
    (1, 1, 1, 0), (2, 1, 2, 0), (3, 1, 3, 0), (4, 1, 4, 0), (5, 1, 5, 0)
ON CONFLICT (id_layout_exp_registro) DO UPDATE SET id_layout_exp = excluded.id_layout_exp,
    ordem = excluded.ordem, fixo = excluded.fixo;

INSERT INTO zeran_ven.layout_exp_campo (id_layout_exp_campo, id_layout_exp_registro, ordem, tipo, formato,
                                        tamanho, conteudo, nome, elimina_espaco_vazio) VALUES
    (1, 1, 1, 'C', NULL, NULL, '^XA^CI27', 'INICIO', 1),
    (2, 2, 1, 'C', NULL, NULL, '^FO20,20^A0N,36,36^FDOP ', 'ROTULO_OP', 0),
    (3, 2, 2, 'V', 'FM9999999990', 10, 'ORDEM', 'ORDEM', 1),
    (4, 2, 3, 'C', NULL, NULL, ' PECA ', 'ROTULO_PECA', 0),
    (5, 2, 4, 'V', 'FM0000', 4, 'NUMERO', 'NUMERO', 1),
    (6, 2, 5, 'C', NULL, NULL, '^FS', 'FIM_OP', 1),
    (7, 3, 1, 'C', NULL, NULL, '^FO20,70^A0N,30,30^FD', 'ROTULO_PRODUTO', 1),
    (8, 3, 2, 'V', NULL, 8, 'CODIGO', 'CODIGO', 1),
    (9, 3, 3, 'C', NULL, NULL, ' - ', 'SEPARADOR', 0),
    (10, 3, 4, 'V', NULL, 40, 'DESCRICAO', 'DESCRICAO', 1),
    (11, 3, 5, 'C', NULL, NULL, '^FS', 'FIM_PRODUTO', 1),
    (12, 4, 1, 'C', NULL, NULL, '^FO20,120^A0N,40,40^FDPESO: ', 'ROTULO_PESO', 0),
    (13, 4, 2, 'V', 'FM9990D000', 9, 'PESO', 'PESO', 1),
    (14, 4, 3, 'C', NULL, NULL, ' kg^FS', 'FIM_PESO', 0),
    (15, 5, 1, 'C', NULL, NULL, '^FO20,180^A0N,24,24^FD', 'ROTULO_DATA', 1),
    (16, 5, 2, 'V', 'DD/MM/YYYY HH24:MI', 16, 'DATA', 'DATA', 1),
    (17, 5, 3, 'C', NULL, NULL, '^FS^XZ', 'FIM', 1)
ON CONFLICT (id_layout_exp_campo) DO UPDATE SET id_layout_exp_registro = excluded.id_layout_exp_registro,
    ordem = excluded.ordem, tipo = excluded.tipo, formato = excluded.formato, tamanho = excluded.tamanho,
    conteudo = excluded.conteudo, nome = excluded.nome, elimina_espaco_vazio = excluded.elimina_espaco_vazio;

INSERT INTO zeran_pcp.pacote_grf (id_pacote_grf, descricao) VALUES (1, 'LOGOTIPO DEMONSTRAÇÃO')
ON CONFLICT (id_pacote_grf) DO UPDATE SET descricao = excluded.descricao;
-- The company's logo, 256 x 112 dots, as the plant's design tool exports it: ~DG with the
-- total and per-row byte counts, then one row of uncompressed hexadecimal per line (the printer
-- ignores the line breaks). Some 7 KB, so that an upload takes more than one write.
INSERT INTO zeran_pcp.arquivos_grf (id_arquivos_grf, id_pacote_grf, nome_arquivo, arquivo)
VALUES (1, 1, 'LOGO.GRF', $grf$~DGR:LOGO.GRF,3584,32,
0007FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFE000
003FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFC00
00FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF00
01FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF80
07FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFE0
0FFC000000000000000000010000000000000000000000000000000000001FF0
0FC60000000000000000000300000000000000000000000000000000000003F0
1F860000000000000000000300000000000000000000000000000000000001F8
3F070000000000000000000700000000000000000000000000000000000000FC
3E078000000000000000000F000000000000000000000000000000000000007C
7C07C000000000000000001F000000000000000000000000000000000000003E
7C07E000000000000000003F000000000000000000000000000000000000003E
7807F000000000000000007F000000000000000000000000000000000000001E
F807F80000000000000000FF000000000000000000000000000000000000001F
F807F80000000000000000FF000000000000000000000000000000000000001F
F807FC0000000000000001FF000000000000000000000000000000000000001F
F807FE0000000000000003FF000000000000000000000000000000000000001F
F807FF0000000000000007FF000000000000000000000000000000000000001F
F807FF800000000000000FFF000000000000000000000000000000000000001F
F807FFC00000000000001FFF000000000000000000000000000000000000001F
F807FFE00000000000003FFF000000000000000000000000000000000000001F
F807FFE00000000000003FFF000000000000000000000000000000000000001F
F807FFF00000000000007FFF000000000000000000000000000000000000001F
F807FFF8000000000000FFFF000000000000000000000000000000000000001F
F807FFFC000000000001FFFF000000000000000000000000700000000000001F
F807FFFE000000000003FFFF000000000000000000000000600000000000001F
F807FBFF000000000007FEFF000000000000000000000000C00000000000001F
F803FDFF80000000000FFDFE000000000000000000000000000000000000001F
F803FCFF80000000000FF9FE0003FE1FE03807E00FC07F80E1FF0E01F00FC01F
F803FEFFC0000000001FFBFE0003FE1FF8381FF81FF07FE0E1FF0E07FC1FF01F
F801FE7FE0000000003FF3FC0003FE1FF8383FF83FF07FE0E1FF0E0FFC3FF01F
F801FF3FF0000000007FE7FC0003801C78387C18787871E0E1C00E1F0C78781F
F800FF9FF800000000FFCFF80003801C38387800F03C70E0E1C00E1E00F03C1F
F800FFCFFC00000001FF9FF80003801C3838F000F03C70E0E1C00E3C00F03C1F
F8007FE7FE000F8003FF3FF00003FE1C7838F000F03C71E0E1FF0E3C00F03C1F
F8007FFBFE007FF003FEFFF00003FE1FF038F0F8F03C7FC0E1FF0E3C00F03C1F
F8003FFFFF01FFFC07FFFFE00003FE1FE038F0F8F03C7F80E1FF0E3C00F03C1F
F8001FFFFF87FFFF0FFFFFC00003801FF038F0F8F03C7FC0E1C00E3C00F03C1F
F8000FFFFFCFFFFF9FFFFF800003801C7838F038F03C71E0E1C00E3C00F03C1F
F80007FFFFFFFFFFFFFFFF000003801C78387838F03C71E0E1C00E1E00F03C1F
F80003FFFFFFFFFFFFFFFE000003801C3C387C38787870F0E1C00E1F0C78781F
F80000FFFFFFFFFFFFFFF8000003801C3C383FF83FF070F0E1C00E0FFC3FF01F
F800003FFFFFFFFFFFFFE0000003801C1E381FF81FF07078E1C00E07FC1FF01F
F800000FFFFFFFFFFFFF80000003801C1E3807E00FC07078E1C00E01F00FC01F
F800001FFFFFFFFFFFFFC000000000000000000000000000000000000000001F
F80001FFFFFFFFFFFFFFFC00000000000000000000000000000000000000001F
F80007FFFFFFFFFFFFFFFF00000000000000000000000000000000000000001F
F8000FFFFFFFFFFFFFFFFF80000000000000000000000000000000000000001F
F8001FFFFFFFFFFFFFFFFFC0000000000000000000000000000000000000001F
F8003FFFFFFFFFFFFFFFFFE0000000000000000000000000000000000000001F
F8003FFFFFFFFFFFFFFFFFE0000000000000000000000000000000000000001F
F8003FFFFFFFFFFFFFFFFFE0000000000000000000000000000000000000001F
F8001FFFFFFFFFFFFFFFFFC0000000000000000000000000000000000000001F
F8000FFFFFFFFFFFFFFFFF80000000000000000000000000000000006800001F
F80007FFFFF8FFF8FFFFFF0000000000000000000000000000000000B800001F
F80001FFFFF07FF07FFFFC00000000000000000000000000000000000000001F
F800001FDFE03FE03FDFC0000007F07F9E1E0F878E1F3FF7F01C03E0700F801F
F80000001FE03FE03FC000000007F87F9E1E3FC78E3FBFF7F83E0FF0F83FC01F
F80000001FE03FE03FC0000000073C701F1E39E7CE718707383E0E30F839E01F
F80000003FF07FF07FE0000000070E701F3E70E7CE700307183E1C00F870E01F
F80000003FF8FFF8FFE0000000070E701F3E7067CE78030718371C00DC70601F
F80000003FFFFFFFFFE0000000070E7F1DFE70676E3F030738771C01DC70601F
F80000003FFFFFFFFFE0000000070E7F1DEE70676E1F8307F0731C01CC70601F
F80000003FFFFFFFFFE0000000070E701DEE70673E038307F0639C018E70601F
F80000003FFFFFFFFFE0000000070E701CCE70E73E01830738FF9C03FE70E01F
F80000003FFFFFFFFFE0000000073C701CCE39E71E6383071CFF8E33FE39E01F
F80000003FFFFFFFFFE000000007F87F9C0E3FC71E7F83071CC1CFF3073FC01F
F80000003FFFFFFFFFE000000007F07F9C0E0F871E3F03070FC1C3E7070F801F
F80000003FFFFFFFFFE00000000000000000000000000000000000800000001F
F80000003FFFFFFFFFE00000000000000000000000000000000000C00000001F
F80000001FFFFFFFFFC00000000000000000000000000000000001800000001F
F80000001FFFFFFFFFC00000000000000000000000000000000000000000001F
F80000001FFFFFFFFFC00000000000000000000000000000000000000000001F
F80000001FFFFFFFFFC00000000000000000000000000000000000000000001F
F80000001FFFFFFFFFC00000000000000000000000000000000000000000001F
F80000000FFFFFFFFF800000000000000000000000000000000000000000001F
F80000000FFFFFFFFF800000000000000000000000000000000000000000001F
F80000000FFFE03FFF800000000000000000000000000000000000000000001F
F800000007FF0007FF000000000000000000000000000000000000000000001F
F800000007FC0001FF000000000000000000000000000000000000000000001F
F800000007F80000FF000000000000000000000000000000000000000000001F
F800000003F000007E000000000000000000000000000000000000000000001F
F800000003F0E0387E000000000000000000000000000000000000000000001F
F800000001E1F07C3C000000000000000000000000000000000000000000001F
F800000001E1F07C3C0000000003E67E0387C7C0C0000000000000000000001F
F800000000E1F07C380000000007E67E0787E7E1C0000000000000000000001F
F80000000070E038700000000006066001806063C0000000000000000000001F
F800000000700000700000000007067E018061E2C0000000000000000000001F
F800000000380000E00000000003E67E0180C3C4C0000000000000000000001F
F8000000001C0001C00000000000666001818067E0000000000000000000001F
F8000000000F0007800000000000766001830067F0000000000000000000001F
F80000000007E03F000000000007E66003E7E7E0C0000000000000000000001F
F80000000001FFFC000000000007C66007E7E7C0C0000000000000000000001F
F800000000007FF000000000000000000000000000000000000000000000001F
F800000000000F8000000000000000000000000000000000000000000000001F
F80000000000000000000000000000000000000000000000000000000000001F
F80000000000000000000000000000000000000000000000000000000000001F
F80000000000000000000000000000000000000000000000000000000000001F
F80000000000000000000000000000000000000000000000000000000000001F
7C0000000000000000000000000000000000000000000000000000000000001E
7C0000000000000000000000000000000000000000000000000000000000003E
7C0000000000000000000000000000000000000000000000000000000000003E
3E0000000000000000000000000000000000000000000000000000000000007C
3F000000000000000000000000000000000000000000000000000000000000FC
1F800000000000000000000000000000000000000000000000000000000001F8
0FC00000000000000000000000000000000000000000000000000000000003F0
0FF0000000000000000000000000000000000000000000000000000000001FF0
07FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFE0
01FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF80
00FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF00
003FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFC00
0007FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFE000$grf$)
ON CONFLICT (id_arquivos_grf) DO UPDATE SET nome_arquivo = excluded.nome_arquivo, arquivo = excluded.arquivo;
INSERT INTO zeran_ven.layout_exp_grf (id_layout_exp, id_pacote_grf) VALUES (2, 1) ON CONFLICT DO NOTHING;

-- ---------------------------------------------------------------- warehouses and materials
INSERT INTO zeran_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, nome, devolucao) VALUES
    (10, 1, 'ALMOXARIFADO PRODUÇÃO', 0),
    (11, 1, 'ALMOXARIFADO DEVOLUÇÕES', 1)
ON CONFLICT (codigo_almoxarifado) DO UPDATE SET codigo_empresa = excluded.codigo_empresa,
    nome = excluded.nome, devolucao = excluded.devolucao;
INSERT INTO zeran_mat.endereco_almoxarifado (id_endereco_almoxarifado, codigo_almoxarifado, busca, descricao) VALUES
    (100, 10, 'A01', 'A01 - CÂMARA DE RESFRIADOS'),
    (101, 10, 'B01', 'B01 - SALA DE DESOSSA')
ON CONFLICT (id_endereco_almoxarifado) DO UPDATE SET codigo_almoxarifado = excluded.codigo_almoxarifado,
    busca = excluded.busca, descricao = excluded.descricao;
INSERT INTO zeran_mat.tipo_movimentacao (codigo_tipo_movimentacao, descricao, especie_relacionada) VALUES
    (50, 'RETORNO DE DESOSSA', 'RET'),
    (51, 'ENTRADA QUARTEIO', 'QUA'),
    (52, 'ENTRADA PRODUÇÃO', 'PRD')
ON CONFLICT (codigo_tipo_movimentacao) DO UPDATE SET descricao = excluded.descricao,
    especie_relacionada = excluded.especie_relacionada;
INSERT INTO zeran_mat.material (codigo_material, descricao, codigo_almoxarifado, id_layout_exp) VALUES
    (1001, 'DIANTEIRO BOVINO DESOSSA', 10, 2),
    (1002, 'PALETA BOVINA', 10, 2),
    (1003, 'ACÉM BOVINO', 10, 2),
    (1004, 'TRASEIRO BOVINO', 10, 2),
    (1005, 'DIANTEIRO BOVINO', 10, 2),
    (2001, 'CARNE SUÍNA INDUSTRIAL', 10, 2),
    (2002, 'LINGUIÇA TOSCANA', 10, 2)
ON CONFLICT (codigo_material) DO UPDATE SET descricao = excluded.descricao,
    codigo_almoxarifado = excluded.codigo_almoxarifado, id_layout_exp = excluded.id_layout_exp;
INSERT INTO zeran_mat.parametro_materiais (codigo_empresa, dias_futuros_estoque) VALUES (1, 0)
ON CONFLICT (codigo_empresa) DO UPDATE SET dias_futuros_estoque = excluded.dias_futuros_estoque;
INSERT INTO zeran_mat.camara (id_camara, numero_camara, descricao) VALUES (1, 1, 'CÂMARA DE MATURAÇÃO')
ON CONFLICT (id_camara) DO UPDATE SET numero_camara = excluded.numero_camara, descricao = excluded.descricao;

-- ---------------------------------------------------------------- products
INSERT INTO zeran_pcp.grupo (id_grupo, descricao) VALUES (1, 'CORTES BOVINOS'), (2, 'INDUSTRIALIZADOS')
ON CONFLICT (id_grupo) DO UPDATE SET descricao = excluded.descricao;
INSERT INTO zeran_ven.linha (sequencial_linha, descricao, origem) VALUES (1, 'BOVINOS', 'D'), (2, 'TENDAL', 'T')
ON CONFLICT (sequencial_linha) DO UPDATE SET descricao = excluded.descricao, origem = excluded.origem;

-- The deboning raw materials (1001, 3001, 3003) hang on a hook of 0.600 kg from a balancim of
-- 1.800 kg; the industrial raw material (2001) is weighed in recipients, on rods of 0.250 kg each.
-- Every product is boxed and weighed box by box: a variable measure trade item, whose GTIN-14
-- has the indicator digit 9. The company prefix 952 is the one GS1 keeps for demonstrations;
-- the item reference is the product code.
INSERT INTO zeran_ven.produto (sequencial_produto, codigo_produto, descricao, codigo_material, codigo_almoxarifado,
                               id_grupo, sequencial_linha, forma_movimentacao, peso_bruto, dias_validade,
                               codigo_unidade_medida, tipo_peca, embalagem_individual, embalagem_coletiva,
                               imprimir_etiqueta_producao, tara_gancheira, tara_balancim,
                               utiliza_recipiente_industrial, tara_vara, gtin)
VALUES (1, '1001', 'DIANTEIRO BOVINO DESOSSA', 1001, 10, 1, 1, NULL, 10.000, 30, 'KG', NULL, 0.000, 0.000, 1,
        0.600, 1.800, 0, 0.000, '99520001010012'),
       (2, '1002', 'PALETA BOVINA', 1002, 10, 1, 1, NULL, 8.000, 30, 'KG', NULL, 0.050, 0.800, 1,
        0.000, 0.000, 0, 0.000, '99520001010029'),
       (3, '1003', 'ACÉM BOVINO', 1003, 10, 1, 1, NULL, 6.000, 30, 'KG', NULL, 0.050, 0.800, 1,
        0.000, 0.000, 0, 0.000, '99520001010036'),
       (4, '3001', 'TRASEIRO BOVINO', 1004, 10, 1, 2, NULL, 60.000, 10, 'KG', 1, 0.000, 0.000, 0,
        0.600, 1.800, 0, 0.000, '99520001030010'),
       (5, '3003', 'DIANTEIRO BOVINO', 1005, 10, 1, 2, NULL, 50.000, 10, 'KG', 3, 0.000, 0.000, 0,
        0.600, 1.800, 0, 0.000, '99520001030034'),
       (6, '2001', 'CARNE SUÍNA INDUSTRIAL', 2001, 10, 2, 1, NULL, 20.000, 60, 'KG', NULL, 0.000, 0.000, 0,
        0.000, 0.000, 1, 0.250, '99520001020011'),
       (7, '2002', 'LINGUIÇA TOSCANA', 2002, 10, 2, 1, NULL, 5.000, 45, 'KG', NULL, 0.020, 0.500, 1,
        0.000, 0.000, 0, 0.000, '99520001020028')
ON CONFLICT (sequencial_produto) DO UPDATE SET codigo_produto = excluded.codigo_produto,
    descricao = excluded.descricao, codigo_material = excluded.codigo_material,
    codigo_almoxarifado = excluded.codigo_almoxarifado, id_grupo = excluded.id_grupo,
    sequencial_linha = excluded.sequencial_linha, forma_movimentacao = excluded.forma_movimentacao,
    peso_bruto = excluded.peso_bruto, dias_validade = excluded.dias_validade,
    codigo_unidade_medida = excluded.codigo_unidade_medida, tipo_peca = excluded.tipo_peca,
    embalagem_individual = excluded.embalagem_individual, embalagem_coletiva = excluded.embalagem_coletiva,
    imprimir_etiqueta_producao = excluded.imprimir_etiqueta_producao,
    tara_gancheira = excluded.tara_gancheira, tara_balancim = excluded.tara_balancim,
    utiliza_recipiente_industrial = excluded.utiliza_recipiente_industrial, tara_vara = excluded.tara_vara,
    gtin = excluded.gtin;

INSERT INTO zeran_ven.produto_pcp (sequencial_produto, id_idioma, descricao) VALUES
    (2, 3, 'BEEF SHOULDER'), (3, 3, 'BEEF CHUCK')
ON CONFLICT DO NOTHING;

INSERT INTO zeran_pcp.familia (id_familia, descricao, referencia_rastreabilidade) VALUES
    (1, 'BOVINO DIANTEIRO', 3), (2, 'SUÍNO INDUSTRIAL', NULL), (3, 'BOVINO TRASEIRO', 1)
ON CONFLICT (id_familia) DO UPDATE SET descricao = excluded.descricao,
    referencia_rastreabilidade = excluded.referencia_rastreabilidade;
INSERT INTO zeran_pcp.familia_materia_prima (id_familia, codigo_material) VALUES
    (1, 1001), (1, 1002), (1, 1003), (1, 1005), (2, 2001), (2, 2002), (3, 1004)
ON CONFLICT DO NOTHING;
-- The shoulder (1002) may be cut from a whole forequarter (material 1005) instead of the deboned
-- one (1001): on the deboning line, which admits substitutes, the order of 1001 also takes 3003.
INSERT INTO zeran_ven.ficha_tecnica_item (id_ficha_tecnica_item, sequencial_produto, codigo_material,
                                         alteracao_producao) VALUES (101, 2, 1001, 1)
ON CONFLICT (id_ficha_tecnica_item) DO UPDATE SET sequencial_produto = excluded.sequencial_produto,
    codigo_material = excluded.codigo_material, alteracao_producao = excluded.alteracao_producao;
INSERT INTO zeran_ven.ficha_tecnica_item_sub (id_ficha_tecnica_item, codigo_material) VALUES (101, 1005)
ON CONFLICT DO NOTHING;
INSERT INTO zeran_pcp.regra_quarteio_automatico (sequencial_produto, ativo) VALUES (4, 1), (5, 1)
ON CONFLICT (sequencial_produto) DO UPDATE SET ativo = excluded.ativo;

-- ---------------------------------------------------------------- slaughter master data
INSERT INTO zeran_pec.especie_gado (id_especie_gado, descricao) VALUES (1, 'BOVINO'), (2, 'SUÍNO')
ON CONFLICT (id_especie_gado) DO UPDATE SET descricao = excluded.descricao;
INSERT INTO zeran_pec.qualidade_carcaca (id_qualidade_carcaca, descricao) VALUES (1, 'PADRÃO'), (2, 'PREMIUM')
ON CONFLICT (id_qualidade_carcaca) DO UPDATE SET descricao = excluded.descricao;
INSERT INTO zeran_pec.tipificacao_gado (id_tipificacao_gado, sigla, descricao) VALUES (1, 'M', 'MACHO'), (2, 'F', 'FÊMEA')
ON CONFLICT (id_tipificacao_gado) DO UPDATE SET sigla = excluded.sigla, descricao = excluded.descricao;
INSERT INTO zeran_pec.dia (id_dia, numero_dia) VALUES (1, 1) ON CONFLICT DO NOTHING;
INSERT INTO zeran_pec.idade (id_idade, meses_inicio, meses_fim) VALUES (1, 0, 30), (2, 31, 999)
ON CONFLICT (id_idade) DO UPDATE SET meses_inicio = excluded.meses_inicio, meses_fim = excluded.meses_fim;
INSERT INTO zeran_pec.parametros (codigo_empresa, habilitado_ue) VALUES (1, 0)
ON CONFLICT (codigo_empresa) DO UPDATE SET habilitado_ue = excluded.habilitado_ue;
INSERT INTO zeran_pec.destino_abate (id_destino_abate, sigla, descricao, mercado_interno, tipo_destino,
                                     modelo_rastreabilidade, quantidade_tempo, minimo_ph, limite_ph) VALUES
    (1, 'MI', 'MERCADO INTERNO', 1, 'D', 'N', NULL, NULL, NULL),
    (2, 'UE', 'UNIÃO EUROPEIA', 0, 'E', 'S', 24, 5.4, 5.9)
ON CONFLICT (id_destino_abate) DO UPDATE SET sigla = excluded.sigla, descricao = excluded.descricao,
    mercado_interno = excluded.mercado_interno, tipo_destino = excluded.tipo_destino,
    modelo_rastreabilidade = excluded.modelo_rastreabilidade;
INSERT INTO zeran_pec.destino_abate_procedencia (id_destino_abate, id_destino_procedencia, permitir) VALUES
    (1, 1, 1), (2, 1, 0), (2, 2, 1)
ON CONFLICT DO NOTHING;
INSERT INTO zeran_pec.destino_abate_motivo (id_destino_abate, motivo_desclassificacao, desclassifica) VALUES
    (2, 'CONTUSÃO', 1)
ON CONFLICT DO NOTHING;
-- Export markets of order 7, with every carcass demand switched on. Together they ask for the
-- slaughter date of the order, pH 5.5 to 5.8 (5.5 to 6.0 after maturation, classified "EX"),
-- 24 hours of maturation and an age class within 0 to 30 months. Their destination label
-- (imprime_etiqueta, layout_etiqueta) is left as it is: the weighing labels decide on it.
INSERT INTO zeran_pec.destino_abate (id_destino_abate, sigla, descricao, mercado_interno, tipo_destino,
        modelo_rastreabilidade, data_abate, ph, minimo_ph, limite_ph, minimo_ph_maturado, limite_ph_maturado,
        tempo_maturacao, quantidade_tempo, classificado_abate, exigencia_cronologia, mes_minino_cronologia,
        mes_maximo_cronologia) VALUES
    (3, 'HK', 'HONG KONG', 0, 'E', 'S', 1, 1, 5.4, 5.8, 5.4, 6.0, 1, 24, 1, 1, 0, 30),
    (4, 'SA', 'ARÁBIA SAUDITA', 0, 'E', 'B', 1, 1, 5.5, 5.9, 5.5, 6.1, 1, 12, 0, 1, 0, 36),
    (5, 'BR', 'BRASIL HABILITADO', 0, 'P', NULL, 0, 0, NULL, NULL, NULL, NULL, 0, NULL, 0, 0, NULL, NULL)
ON CONFLICT (id_destino_abate) DO UPDATE SET sigla = excluded.sigla, descricao = excluded.descricao,
    mercado_interno = excluded.mercado_interno, tipo_destino = excluded.tipo_destino,
    modelo_rastreabilidade = excluded.modelo_rastreabilidade, data_abate = excluded.data_abate,
    ph = excluded.ph, minimo_ph = excluded.minimo_ph, limite_ph = excluded.limite_ph,
    minimo_ph_maturado = excluded.minimo_ph_maturado, limite_ph_maturado = excluded.limite_ph_maturado,
    tempo_maturacao = excluded.tempo_maturacao, quantidade_tempo = excluded.quantidade_tempo,
    classificado_abate = excluded.classificado_abate, exigencia_cronologia = excluded.exigencia_cronologia,
    mes_minino_cronologia = excluded.mes_minino_cronologia,
    mes_maximo_cronologia = excluded.mes_maximo_cronologia;
INSERT INTO zeran_pec.destino_abate_procedencia (id_destino_abate, id_destino_procedencia, permitir) VALUES
    (3, 5, 1), (4, 5, 1)
ON CONFLICT DO NOTHING;
-- A fracture disqualifies a side for the domestic market, which every order's carcasses answer
-- to. (A motive of a sale order's market would disqualify the carcass's whole slaughter lot.)
INSERT INTO zeran_pec.destino_abate_motivo (id_destino_abate, motivo_desclassificacao, desclassifica) VALUES
    (1, 'FRATURA', 1)
ON CONFLICT DO NOTHING;
INSERT INTO zeran_ven.ordem_venda (id_ordem_venda, id_destino_abate) VALUES (3, 3), (4, 4)
ON CONFLICT (id_ordem_venda) DO UPDATE SET id_destino_abate = excluded.id_destino_abate;
INSERT INTO zeran_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, data_abate)
VALUES (1, 1, current_date - 1) ON CONFLICT DO NOTHING;
INSERT INTO zeran_pec.lote_abate (id_lote_abate, numero_lote, sequencia, id_destino_abate, id_ordem_compra_gado)
VALUES (1, 101, 1, 1, 1) ON CONFLICT DO NOTHING;
INSERT INTO zeran_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, peso, data_pesagem) VALUES
    (1, 1, 250.400, current_date - 1), (2, 1, 243.900, current_date - 1)
ON CONFLICT DO NOTHING;
INSERT INTO zeran_pec.registro_abate (id_registro_abate, id_carcaca_pesagem, id_lote_abate, id_endereco_almoxarifado,
                                      data_abate, id_especie, id_tipificacao, id_qualidade, resultado_classificacao,
                                      id_idade, sequencia_abate, numero_brinco, id_dia, cracha, codigo_empresa)
VALUES (1000000000001, 1, 1, 100, current_date - 1, 1, 1, 1, 'EX', 1, 1, '076000000000001', 1, '0001', 1),
       (1000000000002, 2, 1, 100, current_date - 1, 1, 2, 1, 'NR', 1, 2, '076000000000002', 1, '0002', 1)
ON CONFLICT DO NOTHING;

-- Lot 2, slaughtered two days ago for export, of habilitated origin. Carcass 3 meets every
-- demand of order 7's markets; each of the others fails one: 4 its pH (6.3, classified "NE"),
-- 5 its maturation (16 hours), 6 a fracture on side B (side A is sound), 7 its age class.
INSERT INTO zeran_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, data_abate)
VALUES (2, 1, current_date - 2) ON CONFLICT DO NOTHING;
INSERT INTO zeran_pec.lote_abate (id_lote_abate, numero_lote, sequencia, id_destino_abate, id_ordem_compra_gado)
VALUES (2, 102, 1, 5, 2) ON CONFLICT DO NOTHING;
INSERT INTO zeran_pec.carcaca_pesagem (id_carcaca_pesagem, id_lote_abate, peso, data_pesagem) VALUES
    (3, 2, 261.200, current_date - 2), (4, 2, 255.800, current_date - 2), (5, 2, 248.600, current_date - 2),
    (6, 2, 270.100, current_date - 2), (7, 2, 283.400, current_date - 2)
ON CONFLICT DO NOTHING;
INSERT INTO zeran_pec.registro_abate (id_registro_abate, id_carcaca_pesagem, id_lote_abate, id_endereco_almoxarifado,
                                      data_abate, id_especie, id_tipificacao, id_qualidade, resultado_classificacao,
                                      id_idade, sequencia_abate, numero_brinco, id_dia, cracha, codigo_empresa)
VALUES (1000000000003, 3, 2, 100, current_date - 2, 1, 1, 1, 'EX', 1, 1, '076000000000003', 1, '0003', 1),
       (1000000000004, 4, 2, 100, current_date - 2, 1, 1, 1, 'NE', 1, 2, '076000000000004', 1, '0004', 1),
       (1000000000005, 5, 2, 100, current_date - 2, 1, 2, 1, 'EX', 1, 3, '076000000000005', 1, '0005', 1),
       (1000000000006, 6, 2, 100, current_date - 2, 1, 1, 1, 'EX', 1, 4, '076000000000006', 1, '0006', 1),
       (1000000000007, 7, 2, 100, current_date - 2, 1, 1, 2, 'EX', 2, 5, '076000000000007', 1, '0007', 1)
ON CONFLICT DO NOTHING;
INSERT INTO zeran_pec.historico_anomalia (id_registro_abate, banda, motivo_desclassificacao)
SELECT 1000000000006, 'B', 'FRATURA'
 WHERE NOT EXISTS (SELECT 1 FROM zeran_pec.historico_anomalia WHERE id_registro_abate = 1000000000006);
-- The maturation chamber: closed the evening of the slaughter and opened this morning (36 hours),
-- and a later load that stayed 16 hours.
INSERT INTO zeran_pec.historico_abertura_camara (id_historico_abertura_camara, id_camara, data_abertura_camara,
                                                 data_fechamento_camara, maturacao) VALUES
    (1001, 1, current_date + time '06:00', current_date - 2 + time '18:00', 1),
    (1002, 1, current_date + time '06:00', current_date - 1 + time '14:00', 1)
ON CONFLICT DO NOTHING;
INSERT INTO zeran_pec.historico_abertura_camara_item (id_historico_abertura_camara, id_registro_abate,
                                                      resultado_classificacao, valor_ph) VALUES
    (1001, 1000000000003, 'EX', 5.7), (1001, 1000000000004, 'NE', 6.3), (1002, 1000000000005, 'EX', 5.7),
    (1001, 1000000000006, 'EX', 5.8), (1001, 1000000000007, 'EX', 5.6)
ON CONFLICT DO NOTHING;

-- ---------------------------------------------------------------- production parameters
INSERT INTO zeran_pcp.parametros (id_parametros, codigo_empresa, controla_producao_terminal,
        reclas_produtos_entr_desossa, localiza_materia_prima_desossa, utiliza_controle_paradas, producao_por_local,
        exige_produto_materia_prima_op, utiliza_controle_producao, hora_inicio_dia, limite_peso_minimo,
        limite_peso_maximo, pecas_maxima_gancheira, tipo_mov_quarteio_entrada, especie_relacionada_quarteio,
        utiliza_quebra_frio_desossa, data_abate_mercado_destino, tara_fixa_desossa, tara_carretilha,
        tara_gancheira, tempo_ocioso_ctrl_paradas)
VALUES (1, 1, 0, 0, 0, 0, 0, 1, 1, NULL, 50, 50, 12, 51, 'QUA', 0, 0, 0, 0.0, 0.0, 10)
ON CONFLICT (id_parametros) DO UPDATE SET codigo_empresa = excluded.codigo_empresa,
    controla_producao_terminal = excluded.controla_producao_terminal,
    reclas_produtos_entr_desossa = excluded.reclas_produtos_entr_desossa,
    localiza_materia_prima_desossa = excluded.localiza_materia_prima_desossa,
    utiliza_controle_paradas = excluded.utiliza_controle_paradas,
    producao_por_local = excluded.producao_por_local,
    exige_produto_materia_prima_op = excluded.exige_produto_materia_prima_op,
    utiliza_controle_producao = excluded.utiliza_controle_producao,
    hora_inicio_dia = excluded.hora_inicio_dia, limite_peso_minimo = excluded.limite_peso_minimo,
    limite_peso_maximo = excluded.limite_peso_maximo, pecas_maxima_gancheira = excluded.pecas_maxima_gancheira,
    tipo_mov_quarteio_entrada = excluded.tipo_mov_quarteio_entrada,
    especie_relacionada_quarteio = excluded.especie_relacionada_quarteio,
    utiliza_quebra_frio_desossa = excluded.utiliza_quebra_frio_desossa,
    data_abate_mercado_destino = excluded.data_abate_mercado_destino,
    tara_fixa_desossa = excluded.tara_fixa_desossa, tara_carretilha = excluded.tara_carretilha,
    tara_gancheira = excluded.tara_gancheira, tempo_ocioso_ctrl_paradas = excluded.tempo_ocioso_ctrl_paradas;
INSERT INTO zeran_ven.parametros (codigo_empresa, almoxarifado_devolucao) VALUES (1, 11)
ON CONFLICT (codigo_empresa) DO UPDATE SET almoxarifado_devolucao = excluded.almoxarifado_devolucao;
INSERT INTO zeran_pcp.parametro_numero_etiqueta (codigo_empresa, formato_numero_caixa, imprime_empresa)
VALUES (1, '00000000', 0)
ON CONFLICT (codigo_empresa) DO UPDATE SET formato_numero_caixa = excluded.formato_numero_caixa,
    imprime_empresa = excluded.imprime_empresa;

-- Box barcodes: plain box number (8), box number + plant (11), the trade
-- item symbol of the GS1-128 box label, (01)(3103)(21) in 36 characters, and
-- the single symbol that box labels carried before it, (3103)(11)(17)(21)(10)
-- (42 without, 43 with the group separator): boxes labelled so are still in
-- stock. The box number is at 29 (8 digits) in all three.
INSERT INTO zeran_pcp.parametro_codigo_barras (id_parametro_codigo_barras, descricao, campo_chave) VALUES
    (1, 'NÚMERO DA CAIXA', 8), (2, 'CAIXA + FÁBRICA', 11), (3, 'GS1-128 CAIXA', 42), (4, 'GS1-128 CAIXA (GS)', 43),
    (5, 'GS1-128 CAIXA (01)(3103)(21)', 36)
ON CONFLICT (id_parametro_codigo_barras) DO UPDATE SET descricao = excluded.descricao,
    campo_chave = excluded.campo_chave;
UPDATE zeran_pcp.item_parametro_codigo_barras i
   SET posicao = v.posicao, qtd_digitos = v.qtd
  FROM (VALUES (1, 'NUMERO_CAIXA', 1, 8), (2, 'NUMERO_CAIXA', 1, 8), (2, 'CODIGO_FABRICA', 9, 3),
               (3, 'NUMERO_CAIXA', 29, 8), (4, 'NUMERO_CAIXA', 29, 8), (5, 'NUMERO_CAIXA', 29, 8))
       v(id, coluna, posicao, qtd)
 WHERE i.id_parametro_codigo_barras = v.id AND i.coluna_relacionada = v.coluna
   AND (i.posicao, i.qtd_digitos) IS DISTINCT FROM (v.posicao, v.qtd);
INSERT INTO zeran_pcp.item_parametro_codigo_barras (id_parametro_codigo_barras, coluna_relacionada, posicao, qtd_digitos)
SELECT v.id, v.coluna, v.posicao, v.qtd
  FROM (VALUES (1, 'NUMERO_CAIXA', 1, 8), (2, 'NUMERO_CAIXA', 1, 8), (2, 'CODIGO_FABRICA', 9, 3),
               (3, 'NUMERO_CAIXA', 29, 8), (4, 'NUMERO_CAIXA', 29, 8), (5, 'NUMERO_CAIXA', 29, 8))
       v(id, coluna, posicao, qtd)
 WHERE NOT EXISTS (SELECT 1 FROM zeran_pcp.item_parametro_codigo_barras i
                    WHERE i.id_parametro_codigo_barras = v.id AND i.coluna_relacionada = v.coluna);

-- ---------------------------------------------------------------- lines
INSERT INTO zeran_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, ativa, tipo_processo,
        codigo_almoxarifado_producao, id_endereco_almoxarifado, forma_entrada_padrao, codigo_fabrica,
        utiliza_retorno_materia_prima, tp_mov_entrada_retorno_des, possui_etapas_producao,
        localiza_op_said_prod_codbarra, id_layout_etq_entrada_desossa, gera_materia_prima_produto,
        exibir_qntd_prog_ent_prod, permitir_subst_mp_ent_prod, bloqueia_materia_prima_vencida,
        ativar_validacao_procedencia)
VALUES (1, 1, 'DESOSSA BOVINOS', 1, 'D', 10, 101, 'B', 1, 1, 50, 0, 0, 1, 0, 1, 1, 0, 0),
       (2, 1, 'INDUSTRIALIZADOS', 1, 'I', 10, 101, 'B', 1, 0, 50, 1, 0, 1, 0, 1, 0, 0, 0)
ON CONFLICT (id_linha_producao) DO UPDATE SET codigo_empresa = excluded.codigo_empresa,
    descricao = excluded.descricao, ativa = excluded.ativa, tipo_processo = excluded.tipo_processo,
    codigo_almoxarifado_producao = excluded.codigo_almoxarifado_producao,
    id_endereco_almoxarifado = excluded.id_endereco_almoxarifado,
    forma_entrada_padrao = excluded.forma_entrada_padrao, codigo_fabrica = excluded.codigo_fabrica,
    utiliza_retorno_materia_prima = excluded.utiliza_retorno_materia_prima,
    tp_mov_entrada_retorno_des = excluded.tp_mov_entrada_retorno_des,
    possui_etapas_producao = excluded.possui_etapas_producao,
    localiza_op_said_prod_codbarra = excluded.localiza_op_said_prod_codbarra,
    id_layout_etq_entrada_desossa = excluded.id_layout_etq_entrada_desossa,
    exibir_qntd_prog_ent_prod = excluded.exibir_qntd_prog_ent_prod,
    permitir_subst_mp_ent_prod = excluded.permitir_subst_mp_ent_prod;
INSERT INTO zeran_pcp.usuario_linha_producao (id_linha_producao, usuario) VALUES
    (1, 'OPERADOR'), (1, 'SUPERVISOR'), (2, 'OPERADOR'), (2, 'SUPERVISOR')
ON CONFLICT DO NOTHING;
INSERT INTO zeran_pcp.processo (id_processo, descricao) VALUES (1, 'CORTE'), (2, 'EMBALAGEM')
ON CONFLICT (id_processo) DO UPDATE SET descricao = excluded.descricao;
INSERT INTO zeran_pcp.linha_producao_processo (id_linha_producao_processo, id_linha_producao, id_processo,
                                               sequencia, pesagem_entrada, pesagem_saida) VALUES
    (1, 2, 1, 1, 'A', 'M'), (2, 2, 2, 2, 'M', 'A')
ON CONFLICT (id_linha_producao_processo) DO UPDATE SET id_linha_producao = excluded.id_linha_producao,
    id_processo = excluded.id_processo, sequencia = excluded.sequencia,
    pesagem_entrada = excluded.pesagem_entrada, pesagem_saida = excluded.pesagem_saida;
INSERT INTO zeran_pcp.local_producao (id_local_producao, descricao) VALUES (1, 'SALA DE DESOSSA')
ON CONFLICT (id_local_producao) DO UPDATE SET descricao = excluded.descricao;
INSERT INTO zeran_pcp.local_producao_usuario (id_parametros, id_local_producao, usuario) VALUES
    (1, 1, 'OPERADOR'), (1, 1, 'SUPERVISOR')
ON CONFLICT DO NOTHING;
INSERT INTO zeran_pcp.procedencia (id_procedencia, descricao) VALUES (1, 'ABATE PRÓPRIO'), (2, 'TERCEIROS')
ON CONFLICT (id_procedencia) DO UPDATE SET descricao = excluded.descricao;
INSERT INTO zeran_pcp.recipiente_industrial (id_recipiente_industrial, codigo, descricao, peso) VALUES
    (1, 'CX01', 'CAIXA PLÁSTICA', 1.500), (2, 'CX02', 'CAIXA METÁLICA', 2.400)
ON CONFLICT (id_recipiente_industrial) DO UPDATE SET codigo = excluded.codigo, descricao = excluded.descricao,
    peso = excluded.peso;

-- ---------------------------------------------------------------- lots
INSERT INTO zeran_pcp.parametro_lote (id_parametro_lote, codigo_empresa, numero_lote, descricao, sobra_producao,
                                      familia_lote, origem, operacao) VALUES
    (1, 1, 'L001', 'LOTE DESOSSA BOVINO', 0, 1, 'D', 'N'),
    (2, 1, 'L002', 'LOTE INDUSTRIALIZADOS', 0, 2, 'I', 'N')
ON CONFLICT (id_parametro_lote) DO UPDATE SET numero_lote = excluded.numero_lote, descricao = excluded.descricao,
    familia_lote = excluded.familia_lote, origem = excluded.origem, operacao = excluded.operacao;
INSERT INTO zeran_pcp.parametro_lote_usuario (id_parametro_lote, usuario) VALUES
    (1, 'OPERADOR'), (1, 'SUPERVISOR'), (2, 'OPERADOR'), (2, 'SUPERVISOR')
ON CONFLICT DO NOTHING;
INSERT INTO zeran_pcp.parametro_lote_especie (id_parametro_lote, id_especie_gado) VALUES (1, 1), (2, 2)
ON CONFLICT DO NOTHING;

-- ---------------------------------------------------------------- stops, second copies, blocking
INSERT INTO zeran_pcp.categoria_parada (id_categoria_parada, descricao) VALUES
    (1, 'MANUTENÇÃO'), (2, 'FALTA DE MATÉRIA-PRIMA')
ON CONFLICT (id_categoria_parada) DO UPDATE SET descricao = excluded.descricao;
INSERT INTO zeran_pcp.categoria_parada_motivo (id_categoria_parada_motivo, id_categoria_parada, descricao) VALUES
    (1, 1, 'QUEBRA DE EQUIPAMENTO'), (2, 1, 'LIMPEZA'), (3, 2, 'AGUARDANDO CARCAÇAS')
ON CONFLICT (id_categoria_parada_motivo) DO UPDATE SET id_categoria_parada = excluded.id_categoria_parada,
    descricao = excluded.descricao;
INSERT INTO zeran_pcp.motivo_segunda_via (id_motivo_segunda_via, descricao) VALUES
    (1, 'ETIQUETA DANIFICADA'), (2, 'ERRO DE IMPRESSÃO')
ON CONFLICT (id_motivo_segunda_via) DO UPDATE SET descricao = excluded.descricao;
INSERT INTO zeran_pcp.setor_bloqueio (id_setor_bloqueio, descricao) VALUES (1, 'QUALIDADE')
ON CONFLICT (id_setor_bloqueio) DO UPDATE SET descricao = excluded.descricao;
INSERT INTO zeran_pcp.motivo_bloqueio (id_motivo_bloqueio, descricao) VALUES (1, 'ANÁLISE LABORATORIAL')
ON CONFLICT (id_motivo_bloqueio) DO UPDATE SET descricao = excluded.descricao;

-- ---------------------------------------------------------------- scale model and stations
-- Simulator frame (generic routine): STX, stability character at position
-- 2 ('E' stable, 'I' unstable), seven weight digits from position 3 with
-- three implied decimals, ETX. Example: <STX>E0012345<ETX> = 12.345 kg.
-- Each station has two scale items: the default one sends frames all the
-- time (simulator on 127.0.0.1:4001); the second is a polled scale
-- (protocolo_captura_peso 1) that answers one frame of the same layout to the
-- request character 5 (ENQ, comando_leitura_balanca), served by the second
-- simulator on 127.0.0.1:4002.
INSERT INTO zeran_pcp.balanca (id_balanca, nome_modelo_balanca, rotina) VALUES (1, 'SIMULADOR TCP', 'G')
ON CONFLICT (id_balanca) DO UPDATE SET nome_modelo_balanca = excluded.nome_modelo_balanca, rotina = excluded.rotina;

DO $$
DECLARE
    est text;
    v_id bigint;
BEGIN
    FOREACH est IN ARRAY string_to_array(current_setting('zeran.demo_estacoes'), ',')
    LOOP
        SELECT id_parametro_balanca INTO v_id
          FROM zeran_pcp.parametro_balanca WHERE codigo_empresa = 1 AND estacao = est;
        IF v_id IS NULL THEN
            SELECT CASE WHEN est = 'ESTACAO01' AND NOT EXISTS (SELECT 1 FROM zeran_pcp.parametro_balanca
                                                                WHERE id_parametro_balanca = 1)
                        THEN 1
                        ELSE coalesce(max(id_parametro_balanca), 0) + 1 END
              INTO v_id FROM zeran_pcp.parametro_balanca;
            INSERT INTO zeran_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao)
            VALUES (v_id, 1, est);
        END IF;
        UPDATE zeran_pcp.parametro_balanca
           SET nome_alias = 'BALANÇA ' || est, balanca = 'TOLEDO', numero_decimais = 3, tipo_leitor = 'L',
               resolucao_impressora_zebra = '1', terminal_sem_porta_serial = 0,
               ip_impressora = '127.0.0.1', ip_porta_impressora = 9100,
               utiliza_estabilizacao_balanca = 1, inicio_string = 2, fim_string = 3,
               posicoes_estab = 2, caracter_estab = 'E', posicoes_peso = 3, tamanho_string = 7,
               quantidade_verificacao_peso = 2, sleep = 0
         WHERE id_parametro_balanca = v_id;
        INSERT INTO zeran_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, id_balanca,
                descricao, padrao, comunicacao, ip, ip_porta, protocolo_captura_peso, tamanho_buffer,
                inicio_string, fim_string, posicoes_estab, caracter_estab, posicoes_peso, tamanho_string,
                numero_decimais, utiliza_estabilizacao_balanca, quantidade_verificacao_peso, sleep,
                comando_leitura_balanca)
        VALUES (v_id * 10 + 1, v_id, 1, 'SIMULADOR 127.0.0.1:4001', 1, 'I', '127.0.0.1', 4001, 0, 0,
                2, 3, 2, 'E', 3, 7, 3, 1, 2, 0, NULL),
               (v_id * 10 + 2, v_id, 1, 'SIMULADOR SOB DEMANDA 127.0.0.1:4002', 0, 'I', '127.0.0.1', 4002,
                1, 0, 2, 3, 2, 'E', 3, 7, 3, 1, 2, 0, 5)
        ON CONFLICT (id_parametro_balanca_item) DO UPDATE SET id_parametro_balanca = excluded.id_parametro_balanca,
            id_balanca = excluded.id_balanca, descricao = excluded.descricao, padrao = excluded.padrao,
            comunicacao = excluded.comunicacao, ip = excluded.ip, ip_porta = excluded.ip_porta,
            protocolo_captura_peso = excluded.protocolo_captura_peso, tamanho_buffer = excluded.tamanho_buffer,
            inicio_string = excluded.inicio_string, fim_string = excluded.fim_string,
            posicoes_estab = excluded.posicoes_estab, caracter_estab = excluded.caracter_estab,
            posicoes_peso = excluded.posicoes_peso, tamanho_string = excluded.tamanho_string,
            numero_decimais = excluded.numero_decimais,
            utiliza_estabilizacao_balanca = excluded.utiliza_estabilizacao_balanca,
            quantidade_verificacao_peso = excluded.quantidade_verificacao_peso, sleep = excluded.sleep,
            comando_leitura_balanca = excluded.comando_leitura_balanca;
    END LOOP;
END $$;

-- ---------------------------------------------------------------- planning tables and orders
-- Dates are set to today by redate.sql (run after this file).
-- TABELA_PCP.SITUACAO 'A' open; ORDEM_PRODUCAO.SITUACAO 'A' closed.
INSERT INTO zeran_pcp.tabela_pcp (id_tabela_pcp, id_linha_producao, data_programacao, operacao, id_familia,
                                  descricao, origem, lote_abate_etiqueta, prioridade, situacao) VALUES
    (1, 1, current_date, 'N', 1, 'DESOSSA DIANTEIRO', 'D', 0, 1, 'A'),
    (2, 1, current_date, 'N', 3, 'DESOSSA TRASEIRO', 'D', 0, 2, 'A'),
    (3, 2, current_date, 'N', 2, 'LINGUIÇA TOSCANA', 'I', 0, 1, 'A'),
    (4, 2, current_date, 'N', 2, 'CARNE SUÍNA TEMPERADA', 'I', 0, 2, 'A'),
    (5, 1, current_date, 'N', 1, 'TENDAL QUARTEIO', 'T', 0, 3, 'A'),
    (6, 1, current_date, 'N', 1, 'DESOSSA EXPORTAÇÃO', 'D', 0, 4, 'A')
ON CONFLICT (id_tabela_pcp) DO NOTHING;

INSERT INTO zeran_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto, situacao,
                                       quantidade_produzir, tolerancia, id_idioma) VALUES
    (1, 1, 2, 'A', 400, 5, 1), (2, 1, 3, 'A', 300, 5, 1),
    (3, 2, 4, 'A', 600, 5, 1), (4, 3, 7, 'A', 200, 5, 1), (5, 4, 6, 'A', 100, 5, 1)
ON CONFLICT (id_item_tabela_pcp) DO NOTHING;
-- Planning 6 cuts for two export sale orders.
INSERT INTO zeran_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto, situacao,
                                       quantidade_produzir, tolerancia, id_idioma, id_ordem_venda) VALUES
    (6, 6, 2, 'A', 400, 5, 3, 3), (7, 6, 3, 'A', 300, 5, 3, 4)
ON CONFLICT (id_item_tabela_pcp) DO NOTHING;

-- Situations shown by the list: 1 active ("Iniciada"), 2 never started
-- ("Programada"), 3 active, 4 stopped ("Desativada"), 5 active (hanging rail), 6 active (export).
INSERT INTO zeran_pcp.historico_horas_tabela_pcp (id_tabela_pcp, situacao, data_inicio, data_fim, motivo_parada, usuario)
SELECT v.id, v.sit, current_date + time '06:00', v.fim, v.motivo, 'SUPERVISOR'
  FROM (VALUES (1::bigint, 'A', NULL::timestamp, NULL::text),
               (3, 'A', NULL, NULL),
               (4, 'A', current_date + time '07:00', 'Produção Finalizada'),
               (5, 'A', NULL, NULL),
               (6, 'A', NULL, NULL)) v(id, sit, fim, motivo)
 WHERE NOT EXISTS (SELECT 1 FROM zeran_pcp.historico_horas_tabela_pcp h WHERE h.id_tabela_pcp = v.id);

INSERT INTO zeran_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, id_procedencia, codigo_empresa, data,
        data_abate, quantidade, situacao, placa, codigo_unidade_medida, observacao, id_processo,
        sequencial_produto, id_parametro_lote, id_lote_abate, sif) VALUES
    (1, 1, 1, 1, current_date, NULL, 1000, 'N', 'ABC1D23', 'KG', 'ORDEM DE DEMONSTRAÇÃO', NULL, 1, 1, NULL, '1234'),
    (2, 1, 1, 1, current_date, NULL, 500, 'P', 'ABC1D23', 'KG', NULL, NULL, 5, 1, NULL, '1234'),
    (3, 2, 1, 1, current_date, NULL, 800, 'N', 'XYZ9K87', 'KG', NULL, NULL, 4, 1, 1, '1234'),
    (4, 3, 2, 1, current_date, NULL, 300, 'N', NULL, 'UN', NULL, 1, 6, 2, NULL, '1234'),
    (5, 4, 2, 1, current_date, NULL, 100, 'A', NULL, 'KG', 'ENCERRADA', 1, 6, 2, NULL, '1234'),
    (6, 5, 1, 1, current_date, NULL, 1000, 'N', NULL, 'KG', NULL, NULL, 4, 1, 1, '1234'),
    (7, 6, 1, 1, current_date, current_date - 2, 1000, 'N', 'EXP2E45', 'KG', 'EXPORTAÇÃO', NULL, 5, 1, 2,
     '1234')
ON CONFLICT (id_ordem_producao) DO NOTHING;
INSERT INTO zeran_pcp.ordem_producao_lote (id_ordem_producao, id_lote_abate) VALUES (3, 1), (6, 1), (7, 2)
ON CONFLICT DO NOTHING;
INSERT INTO zeran_pcp.ordem_producao_procedencia (id_ordem_producao, id_destino_abate) VALUES (3, 1), (6, 1)
ON CONFLICT DO NOTHING;

-- ---------------------------------------------------------------- boxes in stock
INSERT INTO zeran_pcp.lote_entrada (id_lote_entrada, numero_caixa, data_producao, sequencial_produto, peso,
        quantidade, tipo_movimento, especie_movimento, liberado, codigo_almoxarifado, id_endereco_almoxarifado,
        id_parametro_lote, data_validade, codigo_sif, tara_total, producao, desossa, data_etiqueta,
        usuario_criacao, id_linha_producao) VALUES
    (1, '00000001', current_date, 1, 12.500, 1, 52, 'PRD', 1, 10, 100, 1, current_date + 30, '1234', 0.800, 1, 0,
     current_date, 'SUPERVISOR', 1),
    (2, '00000002', current_date, 1, 11.750, 1, 52, 'PRD', 1, 10, 100, 1, current_date + 30, '1234', 0.800, 1, 0,
     current_date, 'SUPERVISOR', 1),
    (3, '00000003', current_date, 5, 48.300, 1, 51, 'QUA', 1, 10, 100, 1, current_date + 10, '1234', 0.000, 1, 0,
     current_date, 'SUPERVISOR', 1)
ON CONFLICT (id_lote_entrada) DO NOTHING;

-- A forequarter of carcass 1 (side 1) already boxed.
INSERT INTO zeran_pcp.quarteio (id_quarteio, id_lote_entrada, id_registro_abate, tipo_peca, banda,
        id_carcaca_pesagem, origem, codigo_almoxarifado, id_endereco_almoxarifado, sequencial_produto,
        data_movimentacao, peso, tara, usuario_criacao, id_linha_producao, forma_pesagem)
VALUES (1, 3, 1000000000001, 3, 1, 1, 'H', 10, 100, 5, current_date, 48.300, 0, 'SUPERVISOR', 1, 'Q')
ON CONFLICT (id_quarteio) DO NOTHING;

-- Forequarters of lot 2, one box each; carcass 6 has both sides boxed.
INSERT INTO zeran_pcp.lote_entrada (id_lote_entrada, numero_caixa, data_producao, sequencial_produto, peso,
        quantidade, tipo_movimento, especie_movimento, liberado, codigo_almoxarifado, id_endereco_almoxarifado,
        id_parametro_lote, data_validade, codigo_sif, tara_total, producao, desossa, data_etiqueta,
        usuario_criacao, id_linha_producao, data_abate)
SELECT v.id, lpad(v.id::text, 8, '0'), current_date, 5, v.peso, 1, 51, 'QUA', 1, 10, 100, 1, current_date + 10,
       '1234', 0.000, 1, 0, current_date, 'SUPERVISOR', 1, current_date - 2
  FROM (VALUES (4, 52.100), (5, 51.300), (6, 49.700), (7, 54.000), (8, 53.600), (9, 56.900)) v(id, peso)
ON CONFLICT (id_lote_entrada) DO NOTHING;
INSERT INTO zeran_pcp.quarteio (id_quarteio, id_lote_entrada, id_registro_abate, tipo_peca, banda,
        id_carcaca_pesagem, origem, codigo_almoxarifado, id_endereco_almoxarifado, sequencial_produto,
        data_movimentacao, peso, tara, usuario_criacao, id_linha_producao, forma_pesagem)
SELECT v.id, v.caixa, 1000000000000 + v.carcaca, 3, v.banda, v.carcaca, 'H', 10, 100, 5, current_date, v.peso, 0,
       'SUPERVISOR', 1, 'Q'
  FROM (VALUES (2, 4, 3, 1, 52.100), (3, 5, 4, 1, 51.300), (4, 6, 5, 1, 49.700), (5, 7, 6, 1, 54.000),
               (6, 8, 6, 2, 53.600), (7, 9, 7, 1, 56.900)) v(id, caixa, carcaca, banda, peso)
  JOIN zeran_pcp.lote_entrada le ON le.id_lote_entrada = v.caixa AND le.numero_caixa = lpad(v.caixa::text, 8, '0')
                                AND le.especie_movimento = 'QUA' AND le.data_abate IS NOT NULL
ON CONFLICT (id_quarteio) DO NOTHING;

-- Keep the generators ahead of the fixed ids above.
DO $$
BEGIN
    PERFORM setval('zeran_pcp.sq_lote_entrada',
                   greatest((SELECT max(id_lote_entrada) FROM zeran_pcp.lote_entrada), 1));
    PERFORM setval('zeran_pcp.sq_numero_caixa',
                   greatest((SELECT max(numero_caixa::bigint) FROM zeran_pcp.lote_entrada
                              WHERE numero_caixa ~ '^[0-9]{1,18}$'), 1));
    PERFORM setval('zeran_pcp.sq_quarteio', greatest((SELECT max(id_quarteio) FROM zeran_pcp.quarteio), 1));
END $$;

COMMIT;
