-- Every sequence of the ERP's schemas, as the library's session sees it:
-- it draws numbers (nextval, currval) but can neither set a sequence back
-- nor read it as a table, so no station hands out a box number or an id
-- twice.
\set ON_ERROR_STOP 1
SET client_min_messages = warning;
SET SESSION AUTHORIZATION operador;
SET ROLE zeran_user;

DO $$
DECLARE
    s regclass;
    n integer := 0;
    a bigint;
    stmt text;
BEGIN
    FOR s IN SELECT c.oid::regclass
               FROM pg_class c JOIN pg_namespace ns ON ns.oid = c.relnamespace
              WHERE c.relkind = 'S' AND (ns.nspname LIKE 'zeran%' OR ns.nspname LIKE 'pkg\_%')
              ORDER BY 1
    LOOP
        n := n + 1;
        a := nextval(s);
        ASSERT currval(s) = a, format('%s: currval', s);
        ASSERT nextval(s) > a, format('%s: nextval', s);
        -- each way of moving the sequence or reading it as a table is refused
        FOREACH stmt IN ARRAY ARRAY[
                format('SELECT setval(%L, 1)', s),
                format('SELECT setval(%L, %s, false)', s, a),
                format('ALTER SEQUENCE %s RESTART', s),
                format('SELECT last_value FROM %s', s)]
        LOOP
            BEGIN
                EXECUTE stmt;
                RAISE EXCEPTION 'zeran_user may run: %', stmt;
            EXCEPTION WHEN insufficient_privilege THEN
                NULL;
            END;
        END LOOP;
    END LOOP;
    -- the twelve named sequences and the identity columns' own
    ASSERT n >= 12, format('only %s sequences found', n);
END $$;
