-- The destination-market check of a carcass piece reads its slaughter
-- record, chamber rows, anomalies and origin rows by keys that had no index,
-- so each check read a whole history table and grew with every day the
-- plant slaughtered. These keep it flat whatever the history.
CREATE INDEX ON zeran_pec.registro_abate (id_carcaca_pesagem);
CREATE INDEX ON zeran_pec.historico_anomalia (id_registro_abate);
-- The primary key leads with the chamber opening; the check starts from the
-- carcass.
CREATE INDEX ON zeran_pec.historico_abertura_camara_item (id_registro_abate);
-- The primary key leads with the market; the check starts from the origin.
CREATE INDEX ON zeran_pec.destino_abate_procedencia (id_destino_procedencia);
CREATE INDEX ON zeran_pcp.recepcao_item_rastreado (id_item_recepcao_produto);

-- The routines below take numeric parameters (as the ERP calls them) while
-- the keys are bigint: comparing a key with the parameter cast the column,
-- so no index served and each call read the slaughter records or the
-- quarters whole, once per check or per quartered piece. The parameters
-- are cast instead.
CREATE OR REPLACE FUNCTION zeran_pec.desclassifica_destino_abate(p_id_lote_abate numeric, p_id_ordem_producao numeric)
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
         WHERE op.id_ordem_producao = p_id_ordem_producao::bigint
           AND EXISTS (SELECT 1
                         FROM zeran_pec.registro_abate r
                         JOIN zeran_pec.historico_anomalia a ON a.id_registro_abate = r.id_registro_abate
                        WHERE r.id_lote_abate = p_id_lote_abate::bigint
                          AND a.motivo_desclassificacao = dm.motivo_desclassificacao)
    $$;

CREATE OR REPLACE FUNCTION pkg_quarteio.recalcula_pecas(p_id_registro_abate numeric) RETURNS void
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
                 WHERE id_registro_abate = p_id_registro_abate::bigint AND data_estorno IS NULL) f
         WHERE r.id_registro_abate = p_id_registro_abate::bigint;
    $$;

CREATE OR REPLACE FUNCTION pkg_quarteio.gerar_quarteio_automatico(
        p_id_registro_abate numeric, p_banda numeric, p_id_quarteio numeric, p_sequencial_produto numeric)
    RETURNS void
    LANGUAGE plpgsql VOLATILE
    AS $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM zeran_pec.registro_abate WHERE id_registro_abate = p_id_registro_abate::bigint) THEN
        RAISE EXCEPTION 'Registro de abate % não encontrado!', p_id_registro_abate;
    END IF;
    UPDATE zeran_pcp.quarteio
       SET origem = coalesce(origem, 'A'),
           sequencial_produto = coalesce(sequencial_produto, p_sequencial_produto),
           banda = coalesce(banda, p_banda::integer)
     WHERE id_quarteio = p_id_quarteio::bigint;
    PERFORM pkg_quarteio.recalcula_pecas(p_id_registro_abate);
END $$;

CREATE OR REPLACE FUNCTION pkg_quarteio.estornar_quarteio_automatico(p_id_registro_abate numeric, p_banda numeric)
    RETURNS void
    LANGUAGE plpgsql VOLATILE
    AS $$
BEGIN
    UPDATE zeran_pcp.quarteio
       SET data_estorno = zeran.sysdate(), usuario_estorno = zeran.usuario()
     WHERE id_registro_abate = p_id_registro_abate::bigint AND banda = p_banda::integer
       AND origem = 'A' AND data_estorno IS NULL;
    PERFORM pkg_quarteio.recalcula_pecas(p_id_registro_abate);
END $$;
