#!/bin/bash
# The demo logins' passwords never reach the server in clear, not even one
# that logs every statement; they still open a session.
#
# Roles belong to the whole cluster, so this runs on a private cluster with
# statement logging on (the database the runner cloned is not used): the
# shared cluster's logins stay as the other tests know them.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../scripts/common.sh"
install=$ROOT/erp/install

pgdir=$(mktemp -d /tmp/zeran-pw-pg.XXXXXX)
work=$(mktemp -d /tmp/zeran-pw.XXXXXX)
cleanup() {
    pg_stop "$pgdir"
    rm -rf "$pgdir" "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

fail() { echo "FAIL: $*" >&2; exit 1; }

PG_FSYNC=off pg_init "$pgdir"
echo "log_statement = 'all'" >>"$pgdir/data/postgresql.conf"
pg_start "$pgdir"
log=$pgdir/server.log
createdb erp

q() { psql -X -q -At -v ON_ERROR_STOP=1 -d erp "$@"; }
stored() { q -v r="$1" <<<"SELECT coalesce(rolpassword, '') FROM pg_authid WHERE rolname = :'r'"; }

# Logs in through a private password file, never a command line.
can_login() {  # login password
    (umask 077 && printf '*:*:*:%s:%s\n' "$1" "$2" >"$work/pgpass")
    [ "$(PGUSER=$1 PGPASSFILE=$work/pgpass psql -X -q -At -d erp \
            -c "SET ROLE zeran_user; SELECT session_user" 2>/dev/null)" = "$1" ]
}

# Every password a logins file ever held, for the log check at the end.
seen=()
check_file() {  # file
    [ "$(stat -c %a "$1")" = 600 ] || fail "$1 is not mode 600"
    local login pw
    while IFS='=' read -r login pw; do
        case "$login" in '#'*) continue ;; esac
        [[ "$pw" =~ ^[a-z0-9]{12,}$ ]] || fail "$login's password in $1 is not a long lower-case one"
        can_login "$login" "$pw" || fail "$login cannot log in with the password of $1"
        seen+=("$pw")
    done <"$1"
}
claims() { grep -q "^$2=" "$1"; }  # file login

PGDATABASE=erp "$install" --demo --logins-file "$work/logins1" >>"$work/out" 2>&1 ||
    { cat "$work/out" >&2; fail "first --demo"; }
check_file "$work/logins1"
for login in operador supervisor; do
    claims "$work/logins1" "$login" || fail "no password for $login"
    [[ "$(stored "$login")" == 'SCRAM-SHA-256$'* ]] || fail "$login has no SCRAM verifier"
done
can_login supervisor "$(sed -n 's/^operador=//p' "$work/logins1")" &&
    fail "supervisor accepted with operador's password"
[ "$(q <<<"SELECT count(*) FROM pg_roles WHERE rolname IN ('operador', 'supervisor')
                AND pg_has_role(oid, 'zeran_user', 'MEMBER')")" = 2 ] ||
    fail "a demo login is not a member of zeran_user"

# ---- the server saw verifiers only: the log holds each password-setting statement, no password
grep -q 'ALTER ROLE "supervisor" LOGIN PASSWORD' "$log" ||
    fail "the server log does not show the password statements (is logging on?)"
for pw in "${seen[@]}"; do
    ! grep -qF -- "$pw" "$log" || fail "a clear password is in the server log"
    ! grep -qF -- "$pw" "$work/out" || fail "the install printed a password"
done
echo "install passwords ok"
