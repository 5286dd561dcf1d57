-- Replication mode lasts until the end of the transaction that turned it on.
-- As a session setting it outlived a commit made between enabling and
-- disabling it, and the stock triggers stayed silent for the rest of the
-- session. Callers enable it inside the block whose triggers it must quiet.
CREATE OR REPLACE FUNCTION pkg_rpl.enable_replication_mode() RETURNS void LANGUAGE sql VOLATILE
    AS $$ SELECT set_config('zeran.replication_mode', '1', true); $$;
CREATE OR REPLACE FUNCTION pkg_rpl.disable_replication_mode() RETURNS void LANGUAGE sql VOLATILE
    AS $$ SELECT set_config('zeran.replication_mode', '0', true); $$;
