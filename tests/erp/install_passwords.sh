#!/bin/bash
# The demo logins' passwords never reach the server in clear, not even one
# that logs every statement; they still open a session. --demo sets only the
# passwords it owns: the plant's own role, a second run and a run with
# another logins file keep what the role has, and the logins file claims no
# password the install did not set.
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
password_in() { sed -n "s/^$2=//p" "$1"; }  # logins-file login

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
can_login supervisor "$(password_in "$work/logins1" operador)" &&
    fail "supervisor accepted with operador's password"
members() {
    q <<<"SELECT count(*) FROM pg_roles WHERE rolname IN ('operador', 'supervisor')
                   AND pg_has_role(oid, 'zeran_user', 'MEMBER')"
}
[ "$(members)" = 2 ] || fail "a demo login is not a member of zeran_user"

# ---- runs that must change no password: (logins file, the logins it must claim)
cp "$work/logins1" "$work/before"
verifiers=$(stored operador)/$(stored supervisor)
for run in "logins1 operador,supervisor" "logins2 -"; do
    read -r file claimed <<<"$run"
    PGDATABASE=erp "$install" --demo --logins-file "$work/$file" >>"$work/out" 2>&1 ||
        { cat "$work/out" >&2; fail "--demo with $file"; }
    [ "$(stored operador)/$(stored supervisor)" = "$verifiers" ] || fail "--demo with $file changed a password"
    check_file "$work/$file"
    for login in operador supervisor; do
        if claims "$work/$file" "$login"; then
            [[ ",$claimed," == *",$login,"* ]] || fail "$file claims $login's password, which it did not set"
        else
            [[ ",$claimed," != *",$login,"* ]] || fail "$file lost $login's password"
            grep -q "^# $login:" "$work/$file" || fail "$file has no note for $login"
        fi
    done
done
cmp -s "$work/before" "$work/logins1" || fail "a second --demo rewrote its logins file"

# ---- the plant's own operador, made without the install, before a first --demo with a new file
q <<<"DROP ROLE operador"
plant_pw=$(random_secret | tr '[:upper:]' '[:lower:]')
{
    printf "\\set v '%s'\n" "$(printf '%s' "$plant_pw" | python3 "$ROOT/erp/scram_verifier.py")"
    echo "CREATE ROLE operador LOGIN PASSWORD :'v';"
} | q
plant_verifier=$(stored operador)
PGDATABASE=erp "$install" --demo --logins-file "$work/logins3" >>"$work/out" 2>&1 ||
    { cat "$work/out" >&2; fail "--demo beside the plant's operador"; }
[ "$(stored operador)" = "$plant_verifier" ] || fail "the plant's operador got a new password"
can_login operador "$plant_pw" || fail "the plant's operador lost its password"
check_file "$work/logins3"
claims "$work/logins3" operador && fail "the logins file claims the plant's operador"
grep -q '^# operador:' "$work/logins3" || fail "no note for the plant's operador"
[ "$(members)" = 2 ] || fail "the plant's operador did not join zeran_user"

# ---- a password with capitals that an install set cannot be typed at a station: replaced
printf 'supervisor=OldCapitals123\n' >"$work/logins4"
chmod 600 "$work/logins4"
PGDATABASE=erp "$install" --demo --logins-file "$work/logins4" >>"$work/out" 2>&1 ||
    { cat "$work/out" >&2; fail "--demo with capitals"; }
[ "$(stored supervisor)" != "${verifiers#*/}" ] || fail "the password with capitals was kept"
[ "$(stored operador)" = "$plant_verifier" ] || fail "the plant's operador got a new password"
check_file "$work/logins4"
claims "$work/logins4" operador && fail "logins4 claims the plant's operador"
can_login supervisor "$(password_in "$work/logins1" supervisor)" && fail "the replaced password still works"

# ---- the server saw verifiers only: the log holds each password-setting statement, no password
[ "$(grep -c 'ALTER ROLE "supervisor" LOGIN PASSWORD' "$log")" -ge 2 ] ||
    fail "the server log does not show the password statements (is logging on?)"
for pw in "${seen[@]}" "$plant_pw"; do
    ! grep -qF -- "$pw" "$log" || fail "a clear password is in the server log"
    ! grep -qF -- "$pw" "$work/out" || fail "the install printed a password"
done
echo "install passwords ok"
