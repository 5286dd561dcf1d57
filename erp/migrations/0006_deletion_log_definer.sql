-- The deletion log is written by the trigger on behalf of users who may not
-- write it themselves: the trigger function runs with its owner's rights.
ALTER FUNCTION zeran_pcp.tg_lote_entrada_exclusao() SECURITY DEFINER;
ALTER FUNCTION zeran_pcp.tg_lote_entrada_exclusao() SET search_path = pg_catalog, pg_temp;
