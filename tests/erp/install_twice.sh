#!/bin/bash
# Installing again changes nothing: the migrations are skipped by the
# version table, and refreshing the demo plant keeps its data and the
# logins' passwords.
set -euo pipefail
db=${1:-$PGDATABASE}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
install=$here/../../erp/install
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# (\restrict lines carry a random key per dump)
dump_schema() { pg_dump -d "$db" --schema-only --no-owner | grep -v '^\\\(un\)\?restrict '; }
dump_data() {
    # loaded_at is the refresh stamp itself
    pg_dump -d "$db" --data-only --no-owner --exclude-table-data=zeran.demo_plant | grep -v '^\\\(un\)\?restrict '
}

dump_schema > "$work/schema1"
dump_data > "$work/data1"
psql -X -q -At -d "$db" -c "SELECT version, name, applied_at FROM zeran.schema_version ORDER BY 1" > "$work/versions1"
[ -s "$work/versions1" ] || { echo "FAIL: no migrations recorded" >&2; exit 1; }

# the logins file the template was installed with (a copy: never touch the
# one the other tests read)
cp "$ERP_LOGINS_FILE" "$work/logins"
chmod 600 "$work/logins"

PGDATABASE=$db "$install" --logins-file "$work/logins" > "$work/out1" 2>&1
PGDATABASE=$db "$install" --demo --logins-file "$work/logins" > "$work/out2" 2>&1

dump_schema > "$work/schema2"
dump_data > "$work/data2"
psql -X -q -At -d "$db" -c "SELECT version, name, applied_at FROM zeran.schema_version ORDER BY 1" > "$work/versions2"

diff -u "$work/schema1" "$work/schema2" || { echo "FAIL: schema changed by a second install" >&2; exit 1; }
diff -u "$work/versions1" "$work/versions2" || { echo "FAIL: migrations re-applied" >&2; exit 1; }
diff -u "$work/data1" "$work/data2" || { echo "FAIL: demo refresh changed data" >&2; exit 1; }
cmp -s "$ERP_LOGINS_FILE" "$work/logins" || { echo "FAIL: passwords changed" >&2; exit 1; }
[ "$(stat -c %a "$work/logins")" = 600 ] || { echo "FAIL: logins file mode" >&2; exit 1; }

# Nothing the install printed may contain a password.
while IFS='=' read -r login pw; do
    if grep -qF -- "$pw" "$work/out1" "$work/out2"; then
        echo "FAIL: password of $login printed" >&2
        exit 1
    fi
done < "$work/logins"
echo "second install is a no-op"
