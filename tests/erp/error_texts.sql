-- mensagem_erro turns the server's own error texts into the operator's
-- Portuguese: each violation is provoked for real and its text translated.
\set ON_ERROR_STOP 1
SET client_min_messages = warning;

CREATE TEMP TABLE caso (nome text, erro text);
GRANT ALL ON caso TO zeran_user;

CREATE FUNCTION pg_temp.erro_de(sql text) RETURNS text LANGUAGE plpgsql AS $$
BEGIN
    EXECUTE sql;
    RAISE EXCEPTION 'statement did not fail: %', sql;
EXCEPTION WHEN OTHERS THEN
    IF SQLERRM LIKE 'statement did not fail%' THEN RAISE; END IF;
    RETURN SQLERRM;
END $$;

INSERT INTO caso VALUES
    ('unique',      pg_temp.erro_de($$INSERT INTO zeran_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'X')$$)),
    ('fk_insert',   pg_temp.erro_de($$INSERT INTO zeran_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, nome) VALUES (900, 999, 'X')$$)),
    ('fk_delete',   pg_temp.erro_de($$DELETE FROM zeran_fis.empresa WHERE codigo_empresa = 1$$)),
    ('not_null',    pg_temp.erro_de($$INSERT INTO zeran_fis.empresa (codigo_empresa) VALUES (77)$$)),
    ('check',       pg_temp.erro_de($$UPDATE zeran_pcp.parametro_balanca SET resolucao_impressora_zebra = '9'$$));

-- Permission: the application role may not touch the version table.
SET ROLE zeran_user;
INSERT INTO caso VALUES
    ('permission', pg_temp.erro_de($$DELETE FROM zeran.schema_version$$));
RESET ROLE;

INSERT INTO caso VALUES
    ('lost_connection', E'server closed the connection unexpectedly\n\tThis probably means the server terminated abnormally'),
    ('lost_oracle',     'ORA-03113: end-of-file on communication channel'),
    ('lock_timeout',    'canceling statement due to lock timeout'),
    ('deadlock',        'deadlock detected'),
    ('unique_oracle',   'ORA-00001: unique constraint (ZERAN_PCP.PK_X) violated'),
    ('ctb',             'ERRO: CTB_ONLINE: conta contábil não parametrizada'),
    ('unknown',         'Ordem de Produção não Iniciada pelo Controle de Produção!'),
    ('empty',           '');

DO $$
DECLARE
    r record;
    got text;
BEGIN
    FOR r IN
        SELECT c.nome, c.erro, e.inicio, e.contem
          FROM caso c
          JOIN (VALUES
            ('unique',          'Registro duplicado!',                       'EMPRESA_PKEY'),
            ('fk_insert',       'Registro relacionado não encontrado!',      'ALMOXARIFADO'),
            ('fk_delete',       'Este registro não pode ser alterado ou excluído', 'Tabela dependente'),
            ('not_null',        'Campo obrigatório não informado!',          'RAZAO_SOCIAL'),
            ('check',           'Valor inválido!',                           'RESOLUCAO_IMPRESSORA_ZEBRA'),
            ('permission',      'Permissão negada!',                         NULL),
            ('lost_connection', 'A conexão com o banco de dados foi perdida!', NULL),
            ('lost_oracle',     'A conexão com o banco de dados foi perdida!', NULL),
            ('lock_timeout',    'Registro bloqueado por outro usuário!',     NULL),
            ('deadlock',        'Registro bloqueado por outro usuário!',     NULL),
            ('unique_oracle',   'Registro duplicado!',                       NULL)
          ) e(nome, inicio, contem) ON e.nome = c.nome
    LOOP
        got := pkg_erro.mensagem_erro(r.erro);
        ASSERT got LIKE r.inicio || '%', format('%s: %s -> %s', r.nome, r.erro, got);
        ASSERT r.contem IS NULL OR strpos(upper(got), upper(r.contem)) > 0,
               format('%s: %s lacks %s', r.nome, got, r.contem);
    END LOOP;

    -- Texts the server raises on purpose, and the accounting marker, pass unchanged.
    FOR r IN SELECT * FROM caso WHERE nome IN ('ctb', 'unknown', 'empty') LOOP
        ASSERT pkg_erro.mensagem_erro(r.erro) = r.erro, r.nome;
    END LOOP;
    ASSERT pkg_erro.mensagem_erro(NULL) IS NULL;

    -- The whole text of a lost connection: the library comes back by itself, the action not.
    FOR r IN SELECT * FROM caso WHERE nome IN ('lost_connection', 'lost_oracle') LOOP
        got := pkg_erro.mensagem_erro(r.erro);
        ASSERT got = 'A conexão com o banco de dados foi perdida! A operação não foi realizada; '
                     'tente novamente.', format('%s -> %s', r.nome, got);
    END LOOP;
END $$;

-- The accounting failure carries the case-sensitive marker the library
-- looks for.
DO $$
BEGIN
    PERFORM pkg_inconsistencia_contabil.falha('sem conta');
    RAISE EXCEPTION 'no failure';
EXCEPTION WHEN OTHERS THEN
    ASSERT strpos(SQLERRM, 'CTB_ONLINE') > 0, SQLERRM;
END $$;
