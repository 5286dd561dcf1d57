-- TO_CHAR(number, mask, 'NLS_NUMERIC_CHARACTERS=''dg''') as the ERP's
-- database had it: the mask's D prints d and its G prints g, whatever the
-- server's lc_numeric, while a literal '.' or ',' in the mask stays as it
-- is. Old label layouts format their numbers with it (decimal comma, group
-- point). The NLS argument may also be the two characters alone (',.').
-- PostgreSQL has no implicit cast from double precision to numeric, so a
-- float column gets an overload of its own.
CREATE FUNCTION zeran.to_char_nls(p_valor numeric, p_formato text, p_nls text) RETURNS text
    LANGUAGE plpgsql IMMUTABLE
    SET lc_numeric = 'C'
    AS $$
DECLARE
    v_caracteres text;
    v_mascara    text;
    v_texto      text;
    v_decimal    boolean;
    v_grupo      boolean;
BEGIN
    v_texto := to_char(p_valor, p_formato);
    IF v_texto IS NULL OR p_nls IS NULL THEN
        RETURN v_texto;
    END IF;
    IF p_nls ~* 'NLS_NUMERIC_CHARACTERS' THEN
        v_caracteres := substring(p_nls FROM '=\s*''(..)''');
    ELSIF length(p_nls) = 2 THEN
        v_caracteres := p_nls;
    END IF;
    IF v_caracteres IS NULL THEN
        RETURN v_texto;
    END IF;
    -- Quoted text in the mask is printed as written and holds no D or G.
    v_mascara := regexp_replace(p_formato, '"[^"]*"', '', 'g');
    v_decimal := v_mascara ~* 'D';
    v_grupo := v_mascara ~* 'G';
    -- Under lc_numeric C, D printed '.' and G printed ','.
    IF v_decimal AND v_grupo THEN
        RETURN translate(v_texto, '.,', v_caracteres);
    ELSIF v_decimal THEN
        RETURN replace(v_texto, '.', substr(v_caracteres, 1, 1));
    ELSIF v_grupo THEN
        RETURN replace(v_texto, ',', substr(v_caracteres, 2, 1));
    END IF;
    RETURN v_texto;
END $$;

CREATE FUNCTION zeran.to_char_nls(p_valor double precision, p_formato text, p_nls text)
    RETURNS text
    LANGUAGE sql IMMUTABLE
    AS $$ SELECT zeran.to_char_nls(p_valor::numeric, p_formato, p_nls) $$;

GRANT EXECUTE ON FUNCTION zeran.to_char_nls(numeric, text, text) TO zeran_user;
GRANT EXECUTE ON FUNCTION zeran.to_char_nls(double precision, text, text) TO zeran_user;
