#!/bin/bash
# The password file ./run hands to the station's shell: the station login's
# line from the demo logins file and nothing else (never the cluster
# superuser's, whatever PGPASSFILE holds), mode 0600, also over an older
# file. Needs no database: the runner's clone is not used.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../scripts/common.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# What ./run's environment holds when it writes the file: the superuser's own password file.
printf '*:*:*:zeran_admin:segredo-do-admin\n' >"$work/admin.pgpass"
export PGPASSFILE=$work/admin.pgpass

logins=$'# operador: the role existed already; its password was not set here\nsupervisor=sup123\noperador2=op2pw\nodd=a:b\\c'
# login | logins file ("-": none) | what the password file must hold exactly
cases=(
    "supervisor|$logins|*:*:*:supervisor:sup123"
    "operador2|$logins|*:*:*:operador2:op2pw"
    "operador|$logins|"                              # a note is no password
    "operado.2|$logins|"                             # a name is not a pattern
    "operador|$logins|"                              # nor a prefix of another
    "supervisor|supervisor=|"                        # an empty password is none
    "odd|$logins|*:*:*:odd:a\\:b\\\\c"               # the file's separators escaped
    "supervisor|-|"
    "supervisor|supervisor=semfim|*:*:*:supervisor:semfim"  # last line without newline
)
n=0
for c in "${cases[@]}"; do
    n=$((n + 1))
    # (the logins text holds newlines, so the case is taken apart without read)
    login=${c%%|*}
    want=${c##*|}
    content=${c#*|}
    content=${content%|*}
    rm -f "$work/logins"
    [ "$content" = - ] || printf '%s' "$content" >"$work/logins"
    # An older file, readable by others and holding the superuser's line, is replaced.
    cp "$work/admin.pgpass" "$work/out"
    chmod 644 "$work/out"
    station_pgpass "$work/logins" "$login" "$work/out" 2>/dev/null
    [ "$(stat -c %a "$work/out")" = 600 ] || fail "case $n ($login): mode $(stat -c %a "$work/out")"
    got=$(cat "$work/out")
    [ "$got" = "$want" ] || fail "case $n ($login): got [$got], expected [$want]"
    ! grep -q zeran_admin "$work/out" || fail "case $n ($login): the superuser's line was copied"
done
[ -z "$(find "$work" -name '.pgpass.*')" ] || fail "a temporary file was left behind"

# ./run writes the shell's file through it, not by hand.
grep -q '^station_pgpass "$LOCAL/logins" "$LOGIN" "$LOCAL/pgpass.shell"$' "$ROOT/run" ||
    fail "./run does not write the shell's password file with station_pgpass"
! grep -q 'cat "$PGPASSFILE"' "$ROOT/run" || fail "./run still copies PGPASSFILE"
echo "station password file ok ($n cases)"
