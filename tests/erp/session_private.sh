#!/bin/bash
# Two live sessions use IN-list key 33, the host hand-over rows and the
# accounting inconsistencies at the same time: neither sees nor deletes the
# other's rows, and the rows of a session that ended are cleaned away.
set -euo pipefail
db=${1:-$PGDATABASE}
work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

# A session kept open: statements go in through a FIFO, answers come back
# through another, each answer ended by a marker line.
open_session() {
    local name=$1
    mkfifo "$work/$name.in" "$work/$name.out"
    psql -X -q -At -v ON_ERROR_STOP=1 -d "$db" <"$work/$name.in" >"$work/$name.out" 2>&1 &
    pids+=($!)
    eval "exec {${name}_w}>\"$work/$name.in\""
    eval "exec {${name}_r}<\"$work/$name.out\""
}
ask() {
    local name=$1 sql=$2 w r line out=""
    w=${name}_w; r=${name}_r
    printf '%s\n\\echo __fim__\n' "$sql" >&"${!w}"
    while IFS= read -r -u "${!r}" line; do
        [ "$line" = "__fim__" ] && break
        out+="$line"$'\n'
    done
    printf '%s' "${out%$'\n'}"
}
expect() {
    local what=$1 got=$2 want=$3
    if [ "$got" != "$want" ]; then
        echo "FAIL: $what: got [$got], expected [$want]" >&2
        exit 1
    fi
}

as_library="SET SESSION AUTHORIZATION operador; SET ROLE zeran_user;"
open_session a
open_session b
ask a "$as_library" >/dev/null
ask b "$as_library" >/dev/null
pid_a=$(ask a "SELECT pg_backend_pid();")

# The host writes its hand-over rows on the session it then lends.
ask a "INSERT INTO zeran.zeran_session (name, n_value, c_value) VALUES ('*BDE*LANGUAGE', 1, '1'), ('*BDE*DEFAULT COMPANY', 2, '1');" >/dev/null
ask b "INSERT INTO zeran.zeran_session (name, n_value, c_value) VALUES ('*BDE*LANGUAGE', 1, '3');" >/dev/null
ask a "INSERT INTO zeran.clausula_in (chave, numero) VALUES (33, 101), (33, 102);" >/dev/null
ask b "INSERT INTO zeran.clausula_in (chave, numero) VALUES (33, 201);" >/dev/null
ask a "SELECT pkg_inconsistencia_contabil.registra(1, 'A', 'NF', '1', 'sessao a'); SELECT pkg_inconsistencia_contabil.grava_inconsistencia();" >/dev/null

expect "A's IN-list" "$(ask a "SELECT string_agg(numero::text, ',' ORDER BY numero) FROM zeran.clausula_in WHERE chave = 33;")" "101,102"
expect "B's IN-list" "$(ask b "SELECT string_agg(numero::text, ',' ORDER BY numero) FROM zeran.clausula_in WHERE chave = 33;")" "201"
expect "A's language" "$(ask a "SELECT c_value FROM zeran.zeran_session WHERE name LIKE '*BDE*LANGUAGE' ORDER BY n_value;")" "1"
expect "B's hand-over" "$(ask b "SELECT count(*) || ':' || max(c_value) FROM zeran.zeran_session WHERE name LIKE '*BDE*%';")" "1:3"
expect "B sees no inconsistency of A" "$(ask b "SELECT count(*) FROM zeran_fis.inconsistencia_contabilizacao;")" "0"

# B clears its list and consumes its hand-over rows the way the library does.
ask b "DELETE FROM zeran.clausula_in WHERE chave = 33; DELETE FROM zeran.zeran_session WHERE name LIKE '*BDE*%'; DELETE FROM zeran_fis.inconsistencia_contabilizacao;" >/dev/null
expect "A's list after B's delete" "$(ask a "SELECT count(*) FROM zeran.clausula_in WHERE chave = 33;")" "2"
expect "A's hand-over after B's delete" "$(ask a "SELECT count(*) FROM zeran.zeran_session;")" "2"
expect "A's inconsistency after B's delete" "$(ask a "SELECT count(*) FROM zeran_fis.inconsistencia_contabilizacao;")" "1"

# The rows behind the views are out of the library's reach, and a session
# cannot write rows in another session's name.
refused=$(psql -X -q -At -d "$db" -c "SET SESSION AUTHORIZATION operador; SET ROLE zeran_user; SELECT count(*) FROM zeran.sessao_clausula_in;" 2>&1 || true)
case "$refused" in *"permission denied"*) ;; *) echo "FAIL: base table readable: $refused" >&2; exit 1 ;; esac

# A ends; its rows are gone after the next session starts writing.
# (other sessions inherited the pipe, so end A with \q rather than EOF)
printf '\\q\n' >&"$a_w"
wait "${pids[0]}" || true
for _ in $(seq 1 50); do
    alive=$(psql -X -q -At -d "$db" -c "SELECT count(*) FROM pg_stat_activity WHERE pid = $pid_a")
    [ "$alive" = 0 ] && break
    sleep 0.1
done
expect "A's rows still stored before any clean-up" \
    "$(psql -X -q -At -d "$db" -c "SELECT count(*) FROM zeran.sessao_clausula_in WHERE pid = $pid_a")" "2"
# The next session to write cleans them; B's rows stay.
psql -X -q -At -v ON_ERROR_STOP=1 -d "$db" -c "$as_library INSERT INTO zeran.clausula_in (chave, numero) VALUES (1, 1);" >/dev/null
expect "A's rows cleaned" "$(psql -X -q -At -d "$db" -c "
    SELECT (SELECT count(*) FROM zeran.sessao_clausula_in WHERE pid = $pid_a)
         + (SELECT count(*) FROM zeran.sessao_zeran_session WHERE pid = $pid_a)
         + (SELECT count(*) FROM zeran_fis.sessao_inconsistencia_contabilizacao WHERE pid = $pid_a)")" "0"
ask b "INSERT INTO zeran.clausula_in (chave, numero) VALUES (1, 2);" >/dev/null
expect "B's rows kept" "$(ask b "SELECT string_agg(numero::text, ',') FROM zeran.clausula_in;")" "2"

# A fresh session starts with empty lists, whatever pid it gets.
expect "fresh session sees nothing" \
    "$(psql -X -q -At -d "$db" -c "SET SESSION AUTHORIZATION operador; SELECT count(*) FROM zeran.clausula_in;")" "0"

# Rows an ended session left under a pid that a new session now has are
# neither seen by the new session nor kept after its first insert.
expect "stale rows of a reused pid" "$(psql -X -q -At -v ON_ERROR_STOP=1 -d "$db" <<'SQL'
SET session_replication_role = replica;
INSERT INTO zeran.sessao_clausula_in (sessao, pid, chave, numero) VALUES ('sessao-encerrada', pg_backend_pid(), 33, 1);
RESET session_replication_role;
SET SESSION AUTHORIZATION operador;
SELECT count(*) FROM zeran.clausula_in;
INSERT INTO zeran.clausula_in (chave, numero) VALUES (33, 2);
RESET SESSION AUTHORIZATION;
SELECT count(*) FROM zeran.sessao_clausula_in WHERE sessao = 'sessao-encerrada';
SQL
)" "0
0"
echo "session privacy ok"
