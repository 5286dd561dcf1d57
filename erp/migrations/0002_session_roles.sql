-- Session state, Oracle-behaviour helpers, session-private scratch tables
-- and the application role.

-- ---------------------------------------------------------------- role
-- Roles are cluster-wide: another database of the same cluster may already
-- have created it.
DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'zeran_user') THEN
        CREATE ROLE zeran_user NOLOGIN;
    END IF;
END $$;

-- ---------------------------------------------------------------- clock and user
-- The statement's wall clock to the second, truncated like the ERP's server
-- clock (now() would stay frozen for the whole transaction).
CREATE FUNCTION zeran.sysdate() RETURNS timestamp(0)
    LANGUAGE sql VOLATILE
    AS $$ SELECT date_trunc('second', clock_timestamp())::timestamp(0) $$;

-- The login name in upper case. session_user is used because current_user
-- turns into zeran_user after SET ROLE.
CREATE FUNCTION zeran.usuario() RETURNS text
    LANGUAGE sql STABLE
    AS $$ SELECT upper(session_user::text) $$;

CREATE VIEW zeran.dual AS SELECT 'X'::varchar(1) AS dummy;

CREATE VIEW zeran.all_users AS
    SELECT oid::bigint AS user_id, upper(rolname::text) AS username
      FROM pg_roles
     WHERE rolcanlogin;

-- Formats the library expects when it opens a session of its own.
CREATE FUNCTION zeran.set_nls_parameters() RETURNS void
    LANGUAGE sql VOLATILE
    AS $$
        SELECT set_config('DateStyle', 'ISO, DMY', false);
        SELECT set_config('lc_numeric', 'C', false);
    $$;

-- ---------------------------------------------------------------- pkg_zeran
CREATE SCHEMA IF NOT EXISTS pkg_zeran;

CREATE FUNCTION pkg_zeran.set_empresa(p_empresa numeric) RETURNS void
    LANGUAGE sql VOLATILE
    AS $$ SELECT set_config('zeran.empresa', trunc(p_empresa)::bigint::text, false); $$;

-- The company set for the session; without one, the user's first allowed
-- company.
CREATE FUNCTION pkg_zeran.get_empresa() RETURNS integer
    LANGUAGE plpgsql STABLE
    AS $$
DECLARE
    v text := nullif(current_setting('zeran.empresa', true), '');
    r integer;
BEGIN
    IF v IS NOT NULL THEN
        RETURN v::integer;
    END IF;
    SELECT min(codigo_empresa) INTO r FROM zeran.usuario_empresa WHERE usuario = zeran.usuario();
    RETURN r;
END $$;

CREATE FUNCTION pkg_zeran.set_acesso(p_no_insert numeric, p_no_update numeric, p_no_delete numeric)
    RETURNS void
    LANGUAGE sql VOLATILE
    AS $$
        SELECT set_config('zeran.no_insert', coalesce(p_no_insert, 0)::integer::text, false);
        SELECT set_config('zeran.no_update', coalesce(p_no_update, 0)::integer::text, false);
        SELECT set_config('zeran.no_delete', coalesce(p_no_delete, 0)::integer::text, false);
    $$;

CREATE FUNCTION pkg_zeran.get_no_insert() RETURNS integer LANGUAGE sql STABLE
    AS $$ SELECT coalesce(nullif(current_setting('zeran.no_insert', true), '')::integer, 0) $$;
CREATE FUNCTION pkg_zeran.get_no_update() RETURNS integer LANGUAGE sql STABLE
    AS $$ SELECT coalesce(nullif(current_setting('zeran.no_update', true), '')::integer, 0) $$;
CREATE FUNCTION pkg_zeran.get_no_delete() RETURNS integer LANGUAGE sql STABLE
    AS $$ SELECT coalesce(nullif(current_setting('zeran.no_delete', true), '')::integer, 0) $$;

-- 1 when the session's user may work for the company: an explicit grant in
-- zeran.usuario_empresa, or a superuser session (administration).
CREATE FUNCTION zeran.permissao_empresa(p_codigo_empresa numeric) RETURNS integer
    LANGUAGE sql STABLE
    AS $$
        SELECT CASE WHEN EXISTS (SELECT 1 FROM zeran.usuario_empresa
                                  WHERE usuario = zeran.usuario()
                                    AND codigo_empresa = p_codigo_empresa)
                      OR (EXISTS (SELECT 1 FROM pg_roles WHERE rolname = session_user AND rolsuper)
                          AND EXISTS (SELECT 1 FROM zeran_fis.empresa WHERE codigo_empresa = p_codigo_empresa))
                    THEN 1 ELSE 0 END
    $$;

-- ---------------------------------------------------------------- pkg_rpl
-- Replication mode of the session: triggers of the box table skip their side
-- effects while it is on. Deliberately a setting of our own, not
-- session_replication_role (which would silence every trigger, constraints
-- triggers included, and needs superuser).
CREATE SCHEMA IF NOT EXISTS pkg_rpl;
CREATE FUNCTION pkg_rpl.enable_replication_mode() RETURNS void LANGUAGE sql VOLATILE
    AS $$ SELECT set_config('zeran.replication_mode', '1', false); $$;
CREATE FUNCTION pkg_rpl.disable_replication_mode() RETURNS void LANGUAGE sql VOLATILE
    AS $$ SELECT set_config('zeran.replication_mode', '0', false); $$;
CREATE FUNCTION pkg_rpl.replication_mode() RETURNS integer LANGUAGE sql STABLE
    AS $$ SELECT coalesce(nullif(current_setting('zeran.replication_mode', true), '')::integer, 0) $$;

-- ---------------------------------------------------------------- session-private rows
-- Rows of the scratch tables belong to the session that wrote them. Each
-- session draws a random token (kept in the setting zeran.sessao) the first
-- time it needs one; the base tables carry that token and the backend pid,
-- and views with the names the library uses show and change only the rows
-- of the current token. The library's users are granted the views only.
--
-- Clean-up: the first insert of a session deletes the rows of sessions that
-- are gone (pid no longer in pg_stat_activity) and rows left under its own
-- pid by an earlier session that had the same pid.
CREATE FUNCTION zeran.sessao_id() RETURNS text
    LANGUAGE plpgsql VOLATILE
    AS $$
DECLARE
    v text := nullif(current_setting('zeran.sessao', true), '');
BEGIN
    IF v IS NULL THEN
        v := pg_backend_pid()::text || ':' || md5(random()::text || clock_timestamp()::text || pg_backend_pid()::text);
        PERFORM set_config('zeran.sessao', v, false);
    END IF;
    RETURN v;
END $$;

CREATE TABLE zeran.sessao_clausula_in (
    sessao    text NOT NULL,
    pid       integer NOT NULL,
    chave     integer NOT NULL,
    numero    numeric,
    data      timestamp(0),
    caracter  text
);
CREATE INDEX ON zeran.sessao_clausula_in (sessao, chave);
CREATE INDEX ON zeran.sessao_clausula_in (pid);

CREATE TABLE zeran.sessao_zeran_session (
    sessao   text NOT NULL,
    pid      integer NOT NULL,
    name     text NOT NULL,
    n_value  numeric,
    c_value  text
);
CREATE INDEX ON zeran.sessao_zeran_session (sessao);
CREATE INDEX ON zeran.sessao_zeran_session (pid);

CREATE TABLE zeran_fis.sessao_inconsistencia_contabilizacao (
    sessao          text NOT NULL,
    pid             integer NOT NULL,
    codigo_empresa  integer,
    data            timestamp(0),
    chave           text,
    especie         text,
    documento       text,
    descricao_erro  text
);
CREATE INDEX ON zeran_fis.sessao_inconsistencia_contabilizacao (sessao);
CREATE INDEX ON zeran_fis.sessao_inconsistencia_contabilizacao (pid);

CREATE FUNCTION zeran.limpa_sessoes_encerradas() RETURNS void
    LANGUAGE plpgsql VOLATILE SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    meu text := zeran.sessao_id();
BEGIN
    DELETE FROM zeran.sessao_clausula_in t
     WHERE NOT EXISTS (SELECT 1 FROM pg_stat_activity a WHERE a.pid = t.pid)
        OR (t.pid = pg_backend_pid() AND t.sessao <> meu);
    DELETE FROM zeran.sessao_zeran_session t
     WHERE NOT EXISTS (SELECT 1 FROM pg_stat_activity a WHERE a.pid = t.pid)
        OR (t.pid = pg_backend_pid() AND t.sessao <> meu);
    DELETE FROM zeran_fis.sessao_inconsistencia_contabilizacao t
     WHERE NOT EXISTS (SELECT 1 FROM pg_stat_activity a WHERE a.pid = t.pid)
        OR (t.pid = pg_backend_pid() AND t.sessao <> meu);
END $$;
REVOKE ALL ON FUNCTION zeran.limpa_sessoes_encerradas() FROM PUBLIC;

-- Stamps every new row with the writer's session, whatever the statement
-- supplied, so no session can write into another's list.
CREATE FUNCTION zeran.tg_sessao_linha() RETURNS trigger
    LANGUAGE plpgsql
    AS $$
BEGIN
    NEW.sessao := zeran.sessao_id();
    NEW.pid := pg_backend_pid();
    RETURN NEW;
END $$;

CREATE FUNCTION zeran.tg_sessao_limpeza() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog, pg_temp
    AS $$
BEGIN
    IF coalesce(current_setting('zeran.sessao_limpa', true), '') <> '1' THEN
        PERFORM zeran.limpa_sessoes_encerradas();
        PERFORM set_config('zeran.sessao_limpa', '1', false);
    END IF;
    RETURN NULL;
END $$;

CREATE TRIGGER sessao_linha BEFORE INSERT OR UPDATE ON zeran.sessao_clausula_in
    FOR EACH ROW EXECUTE FUNCTION zeran.tg_sessao_linha();
CREATE TRIGGER sessao_limpeza BEFORE INSERT ON zeran.sessao_clausula_in
    FOR EACH STATEMENT EXECUTE FUNCTION zeran.tg_sessao_limpeza();
CREATE TRIGGER sessao_linha BEFORE INSERT OR UPDATE ON zeran.sessao_zeran_session
    FOR EACH ROW EXECUTE FUNCTION zeran.tg_sessao_linha();
CREATE TRIGGER sessao_limpeza BEFORE INSERT ON zeran.sessao_zeran_session
    FOR EACH STATEMENT EXECUTE FUNCTION zeran.tg_sessao_limpeza();
CREATE TRIGGER sessao_linha BEFORE INSERT OR UPDATE ON zeran_fis.sessao_inconsistencia_contabilizacao
    FOR EACH ROW EXECUTE FUNCTION zeran.tg_sessao_linha();
CREATE TRIGGER sessao_limpeza BEFORE INSERT ON zeran_fis.sessao_inconsistencia_contabilizacao
    FOR EACH STATEMENT EXECUTE FUNCTION zeran.tg_sessao_limpeza();

CREATE VIEW zeran.clausula_in WITH (security_barrier) AS
    SELECT chave, numero, data, caracter
      FROM zeran.sessao_clausula_in
     WHERE sessao = zeran.sessao_id();

CREATE VIEW zeran.zeran_session WITH (security_barrier) AS
    SELECT name, n_value, c_value
      FROM zeran.sessao_zeran_session
     WHERE sessao = zeran.sessao_id();

CREATE VIEW zeran_fis.inconsistencia_contabilizacao WITH (security_barrier) AS
    SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
      FROM zeran_fis.sessao_inconsistencia_contabilizacao
     WHERE sessao = zeran.sessao_id();

-- Text values of an IN-list as the library sends them: dates "dd/mm/yyyy",
-- numbers with either decimal separator.
CREATE FUNCTION zeran.insere_clausula_in(p_chave numeric, p_valor text) RETURNS void
    LANGUAGE plpgsql VOLATILE
    AS $$
DECLARE
    v_num  numeric;
    v_data timestamp(0);
BEGIN
    IF p_valor ~ '^\s*-?[0-9]+([.,][0-9]+)?\s*$' THEN
        v_num := replace(trim(p_valor), ',', '.')::numeric;
    ELSIF p_valor ~ '^\s*[0-9]{1,2}/[0-9]{1,2}/[0-9]{4}' THEN
        v_data := to_timestamp(trim(p_valor), 'DD/MM/YYYY HH24:MI:SS')::timestamp(0);
    END IF;
    INSERT INTO zeran.clausula_in (chave, numero, data, caracter)
    VALUES (p_chave, v_num, v_data, p_valor);
END $$;
