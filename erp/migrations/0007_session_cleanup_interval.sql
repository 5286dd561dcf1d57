-- Long-lived station sessions also clean up after sessions that ended: the
-- clean-up runs on a session's first insert and then at most once a minute.
CREATE OR REPLACE FUNCTION zeran.tg_sessao_limpeza() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    ultima double precision := nullif(current_setting('zeran.sessao_limpa', true), '')::double precision;
    agora double precision := extract(epoch FROM clock_timestamp());
BEGIN
    IF ultima IS NULL OR agora - ultima >= 60 THEN
        PERFORM zeran.limpa_sessoes_encerradas();
        PERFORM set_config('zeran.sessao_limpa', agora::text, false);
    END IF;
    RETURN NULL;
END $$;
