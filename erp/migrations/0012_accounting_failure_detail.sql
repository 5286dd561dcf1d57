-- An accounting failure rolls back the transaction it happens in, and with it
-- the session setting that held the inconsistencies found so far: the list
-- came back empty and the operator's action failed without a word. The
-- failure now carries the list in its DETAIL, and the caller hands that text
-- back (restaura) before grava_inconsistencia, after the rollback.
CREATE OR REPLACE FUNCTION pkg_inconsistencia_contabil.falha(p_mensagem text) RETURNS void
    LANGUAGE plpgsql VOLATILE
    AS $$
BEGIN
    -- Marked, so that the list is found whatever language the server words its DETAIL in.
    RAISE EXCEPTION 'CTB_ONLINE: %', p_mensagem
        USING DETAIL = 'CTB_INCONSISTENCIAS:'
              || coalesce(nullif(current_setting('zeran_fis.inconsistencias', true), ''), '[]');
END $$;

-- Only a list of inconsistencies as falha carried it is taken: anything else
-- is refused rather than half recorded.
CREATE OR REPLACE FUNCTION pkg_inconsistencia_contabil.restaura(p_lista text) RETURNS void
    LANGUAGE plpgsql VOLATILE
    AS $$
DECLARE
    lista jsonb := p_lista::jsonb;
BEGIN
    IF jsonb_typeof(lista) <> 'array' THEN
        RAISE EXCEPTION 'Lista de inconsistências inválida';
    END IF;
    PERFORM set_config('zeran_fis.inconsistencias', lista::text, false);
END $$;

GRANT EXECUTE ON FUNCTION pkg_inconsistencia_contabil.restaura(text) TO zeran_user;
