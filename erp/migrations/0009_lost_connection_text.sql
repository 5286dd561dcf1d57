-- A lost connection no longer ends the operator's work: the library
-- re-establishes the session by itself at the next action, so the text
-- says what happened to the action instead of asking for a new login.
CREATE OR REPLACE FUNCTION pkg_erro.mensagem_erro(p_erro text) RETURNS text
    LANGUAGE plpgsql IMMUTABLE
    AS $$
DECLARE
    m text[];
BEGIN
    IF p_erro IS NULL OR btrim(p_erro) = '' THEN
        RETURN p_erro;
    END IF;

    m := regexp_match(p_erro, 'duplicate key value violates unique constraint "([^"]+)"');
    IF m IS NOT NULL OR p_erro ~ 'ORA-00001' THEN
        RETURN 'Registro duplicado! Já existe um registro com estes dados.'
            || coalesce(E'\nRestrição: ' || m[1], '');
    END IF;

    m := regexp_match(p_erro, 'update or delete on table "([^"]+)" violates foreign key constraint "([^"]+)" on table "([^"]+)"');
    IF m IS NOT NULL OR p_erro ~ 'ORA-02292' THEN
        RETURN 'Este registro não pode ser alterado ou excluído porque existem registros dependentes.'
            || coalesce(E'\nTabela dependente: ' || upper(m[3]), '');
    END IF;

    m := regexp_match(p_erro, 'insert or update on table "([^"]+)" violates foreign key constraint "([^"]+)"');
    IF m IS NOT NULL OR p_erro ~ 'ORA-02291' THEN
        RETURN 'Registro relacionado não encontrado! Verifique os dados informados.'
            || coalesce(E'\nTabela: ' || upper(m[1]), '');
    END IF;

    m := regexp_match(p_erro, 'null value in column "([^"]+)"');
    IF m IS NOT NULL OR p_erro ~ 'ORA-01400' THEN
        RETURN 'Campo obrigatório não informado!'
            || coalesce(E'\nCampo: ' || upper(m[1]), '');
    END IF;

    m := regexp_match(p_erro, 'violates check constraint "([^"]+)"');
    IF m IS NOT NULL OR p_erro ~ 'ORA-02290' THEN
        RETURN 'Valor inválido! O dado informado não respeita as regras do cadastro.'
            || coalesce(E'\nRegra: ' || upper(m[1]), '');
    END IF;

    IF p_erro ~* '(lock timeout|could not obtain lock|deadlock detected|canceling statement due to statement timeout)'
       OR p_erro ~ 'ORA-(00054|00060|30006)' THEN
        RETURN 'Registro bloqueado por outro usuário! Aguarde alguns instantes e tente novamente.';
    END IF;

    IF p_erro ~* '(server closed the connection|no connection to the server|terminating connection|connection to server .* failed|could not connect to server|could not receive data from server|could not send data to server|connection not open|lost synchronization with server|SSL SYSCALL error)'
       OR p_erro ~ 'ORA-(03113|03114|03135|12170|12541|12560)' THEN
        RETURN 'A conexão com o banco de dados foi perdida! A operação não foi realizada; tente novamente.';
    END IF;

    IF p_erro ~* '(permission denied|must be owner of)' OR p_erro ~ 'ORA-01031' THEN
        RETURN 'Permissão negada! O usuário não tem acesso a esta operação.';
    END IF;

    RETURN p_erro;
END $$;
