-- The market check calls this once per carcass piece, from a statement the
-- station keeps prepared for its session. A SQL function that is not inlined
-- (this one aggregates) is planned again at every call, whatever its caller
-- keeps: about 2 ms a check, most of the check's own statement time, and a
-- plan made without the lot's value. In PL/pgSQL its statement is planned in
-- the session's first calls and kept, like the station's own statements.
-- Same arguments, result and rows.
CREATE OR REPLACE FUNCTION zeran_pec.desclassifica_destino_abate(p_id_lote_abate numeric, p_id_ordem_producao numeric)
    RETURNS text
    LANGUAGE plpgsql STABLE
    AS $$
DECLARE
    v_destino text;
BEGIN
    SELECT min(d.sigla || ' - ' || d.descricao)
      INTO v_destino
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
                      AND a.motivo_desclassificacao = dm.motivo_desclassificacao);
    RETURN v_destino;
END $$;
