#!/bin/bash
# The demo logins: random passwords kept in a private file, stored by the
# server as SCRAM verifiers; the right password opens a session that can
# take the application role, a wrong one is refused.
set -euo pipefail
db=${1:-$PGDATABASE}
file=${ERP_LOGINS_FILE:?ERP_LOGINS_FILE not set}

[ "$(stat -c %a "$file")" = 600 ] || { echo "FAIL: $file is not mode 600" >&2; exit 1; }
for login in operador supervisor; do
    grep -q "^$login=." "$file" || { echo "FAIL: no password for $login in $file" >&2; exit 1; }
done

verifiers=$(psql -X -q -At -d "$db" -c "
    SELECT count(*) FROM pg_authid a
     WHERE a.rolname IN ('operador', 'supervisor') AND a.rolcanlogin
       AND a.rolpassword LIKE 'SCRAM-SHA-256\$%'
       AND pg_has_role(a.oid, 'zeran_user', 'MEMBER')")
[ "$verifiers" = 2 ] || { echo "FAIL: logins without SCRAM verifier or role membership ($verifiers)" >&2; exit 1; }

connect() {  # login password sql
    PGUSER=$1 PGPASSWORD=$2 PGPASSFILE=/dev/null psql -X -q -At -v ON_ERROR_STOP=1 -d "$db" -c "$3"
}

pw=$(grep '^operador=' "$file" | cut -d= -f2-)
got=$(connect operador "$pw" "SET ROLE zeran_user; SELECT zeran.usuario() || ' ' || current_user;")
[ "$got" = "OPERADOR zeran_user" ] || { echo "FAIL: right password: $got" >&2; exit 1; }

for wrong in "${pw}x" "" "$(grep '^supervisor=' "$file" | cut -d= -f2-)"; do
    if out=$(connect operador "$wrong" "SELECT 1" 2>&1); then
        echo "FAIL: operador accepted with a wrong password" >&2
        exit 1
    fi
    case "$out" in
        *"password authentication failed"*|*"no password supplied"*|*"fe_sendauth"*) ;;
        *) echo "FAIL: unexpected refusal text: $out" >&2; exit 1 ;;
    esac
done
echo "logins ok"
