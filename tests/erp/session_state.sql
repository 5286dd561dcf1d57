-- Clock, user and the session's package state.
\set ON_ERROR_STOP 1
SET client_min_messages = warning;

-- The clock is the statement's wall clock to the second: it moves inside a
-- transaction (now() would not) and never runs ahead of the real time.
BEGIN;
DO $$
DECLARE
    t1 timestamp := zeran.sysdate();
    t2 timestamp;
BEGIN
    ASSERT t1 = date_trunc('second', t1), 'fractions of a second';
    PERFORM pg_sleep(1.1);
    t2 := zeran.sysdate();
    ASSERT t2 > t1, format('clock frozen: %s %s', t1, t2);
    ASSERT t2 <= clock_timestamp()::timestamp, 'clock ahead of the wall clock (rounded up?)';
END $$;
COMMIT;

-- The user is the login upper-cased, also after SET ROLE.
SET SESSION AUTHORIZATION operador;
SET ROLE zeran_user;
DO $$
BEGIN
    ASSERT current_user = 'zeran_user';
    ASSERT zeran.usuario() = 'OPERADOR', zeran.usuario();
    ASSERT (SELECT count(*) FROM zeran_rh.funcionario WHERE username LIKE trim(zeran.usuario())) = 1;
    ASSERT (SELECT dummy FROM zeran.dual) = 'X';
    ASSERT (SELECT count(*) FROM zeran.all_users WHERE username = 'SUPERVISOR') = 1;
END $$;

-- Company: explicit setting wins; without it, the user's first company.
DO $$
BEGIN
    ASSERT pkg_zeran.get_empresa() = 1, 'default company of OPERADOR';
    PERFORM pkg_zeran.set_empresa(7);
    ASSERT pkg_zeran.get_empresa() = 7;
    PERFORM pkg_zeran.set_empresa(1.0);
    ASSERT pkg_zeran.get_empresa() = 1;
    ASSERT zeran.permissao_empresa(1) = 1;
    ASSERT zeran.permissao_empresa(2) = 0, 'company without a grant';
END $$;

-- Access flags default to 0 and are per session.
DO $$
BEGIN
    ASSERT pkg_zeran.get_no_insert() = 0 AND pkg_zeran.get_no_update() = 0 AND pkg_zeran.get_no_delete() = 0;
    PERFORM pkg_zeran.set_acesso(0, 1, 0);
    ASSERT pkg_zeran.get_no_update() = 1 AND pkg_zeran.get_no_insert() = 0;
END $$;

-- A rolled back transaction takes its settings with it, like the ERP's
-- "back to 0 on error" rule for the steering flags.
BEGIN;
SELECT pkg_rpl.enable_replication_mode();
ROLLBACK;
DO $$ BEGIN ASSERT pkg_rpl.replication_mode() = 0; END $$;

-- Replication mode is our own setting, never the server's replication role,
-- and it ends with its transaction: a commit between enabling and disabling
-- it must not leave the stock triggers quiet for the rest of the session.
BEGIN;
SELECT pkg_rpl.enable_replication_mode();
DO $$
BEGIN
    ASSERT pkg_rpl.replication_mode() = 1;
    ASSERT current_setting('session_replication_role') = 'origin';
END $$;
COMMIT;
DO $$ BEGIN ASSERT pkg_rpl.replication_mode() = 0, 'replication mode outlived its commit'; END $$;
BEGIN;
SELECT pkg_rpl.enable_replication_mode();
SELECT pkg_rpl.disable_replication_mode();
DO $$ BEGIN ASSERT pkg_rpl.replication_mode() = 0; END $$;
COMMIT;

-- Formats of a session the library opens itself.
SELECT zeran.set_nls_parameters();
DO $$ BEGIN ASSERT '03/04/2024'::date = date '2024-04-03'; END $$;

RESET ROLE;
RESET SESSION AUTHORIZATION;
