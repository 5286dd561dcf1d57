# Shared by ./run and ./test: package check, build, and a private PostgreSQL cluster.
# Sourced, never executed.

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${ZERAN_BUILD_DIR:-$ROOT/build}
PG_BIN=/usr/lib/postgresql/15/bin

# The one list of Debian packages the project needs to build, test and run.
PACKAGES=(
    build-essential cmake ninja-build pkg-config ccache clang clang-format
    qt6-base-dev qt6-base-dev-tools libqt6sql6-psql
    qt6-serialport-dev qt6-multimedia-dev
    qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n
    libgl-dev libpq-dev libcups2-dev libxlsxwriter-dev
    postgresql-15 postgresql-client-15
    cups cups-daemon cups-client
    xvfb xauth fonts-dejavu-core poppler-utils unzip python3
    zint zxing-cpp-tools
)

log() { printf '==> %s\n' "$*" >&2; }
die() { printf 'error: %s\n' "$*" >&2; exit 1; }

ensure_packages() {
    local missing=() p
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    [ "$(id -u)" -eq 0 ] || die "missing packages (run as root to install): ${missing[*]}"
    log "installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# build [TARGET…]: everything, or only the named targets.
build() {
    # Compiler cache: paths relative to the tree and no working folder in the hash, so a clean
    # clone (CI) or a second work tree reuses what the last build compiled.
    export CCACHE_BASEDIR=$ROOT CCACHE_NOHASHDIR=1
    local werror=OFF
    [ -n "${CI:-}" ] && werror=ON
    if [ ! -f "$BUILD_DIR/build.ninja" ]; then
        cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DZERAN_WERROR=$werror >/dev/null
    else
        cmake -S "$ROOT" -B "$BUILD_DIR" -DZERAN_WERROR=$werror >/dev/null
    fi
    local targets=()
    [ $# -gt 0 ] && targets=(--target "$@")
    cmake --build "$BUILD_DIR" -j "${ZERAN_JOBS:-$(nproc)}" "${targets[@]}"
}

# PostgreSQL's server programs refuse to run as root, so clusters belong to an unprivileged
# system user when we are root, and to the caller otherwise.
PG_OWNER=
pg_prepare_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        PG_OWNER=zeranpg
        id -u "$PG_OWNER" >/dev/null 2>&1 ||
            useradd --system --no-create-home --shell /usr/sbin/nologin "$PG_OWNER"
    else
        PG_OWNER=$(id -un)
    fi
}

as_pg_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u "$PG_OWNER" -- "$@"
    else
        "$@"
    fi
}

random_secret() { head -c 24 /dev/urandom | base64 | tr -d '/+=' | head -c 24; }

# pg_init DIR: a cluster in DIR/data with a socket in DIR/sock, no TCP, scram-sha-256 only.
# The superuser's password goes to DIR/pgpass (0600, the caller's) for libpq's PGPASSFILE.
pg_init() {
    local dir=$1 pw
    pg_prepare_owner
    mkdir -p "$dir/sock"
    pw=$(random_secret)
    umask 077
    printf '%s\n' "$pw" >"$dir/.pw"
    printf '*:*:*:zeran_admin:%s\n' "$pw" >"$dir/pgpass"
    umask 022
    chown "$PG_OWNER" "$dir" "$dir/sock" "$dir/.pw"
    chmod 0711 "$dir"
    chmod 0755 "$dir/sock"
    as_pg_owner "$PG_BIN/initdb" -D "$dir/data" -U zeran_admin --pwfile="$dir/.pw" \
        --auth-local=scram-sha-256 --auth-host=scram-sha-256 -E UTF8 --locale=C.UTF-8 >/dev/null
    rm -f "$dir/.pw"
    cat >>"$dir/data/postgresql.conf" <<EOF
listen_addresses = ''
unix_socket_directories = '$dir/sock'
fsync = ${PG_FSYNC:-on}
max_connections = 100
EOF
}

pg_start() {
    local dir=$1
    pg_prepare_owner
    as_pg_owner "$PG_BIN/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 start >/dev/null ||
        { cat "$dir/server.log" >&2; die "PostgreSQL did not start"; }
    export PGHOST=$dir/sock PGPORT=5432 PGUSER=zeran_admin PGPASSFILE=$dir/pgpass PGDATABASE=postgres
}

pg_stop() {
    local dir=$1
    [ -f "$dir/data/postmaster.pid" ] || return 0
    pg_prepare_owner
    as_pg_owner "$PG_BIN/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
}

# erp_install DB [install options…]: create DB when missing and install or upgrade the ERP on it.
erp_install() {
    local db=$1
    shift
    if ! psql -X -qtA -d postgres -v db="$db" <<<"SELECT 1 FROM pg_database WHERE datname = :'db'" |
        grep -q 1; then
        createdb "$db"
    fi
    if [ -x "$ROOT/erp/install" ]; then
        PGDATABASE=$db "$ROOT/erp/install" "$@"
    else
        log "erp/install not present yet: $db stays empty"
    fi
}

# station_pgpass LOGINS LOGIN FILE: writes FILE (0600), the libpq password file the station's
# shell logs in with: LOGIN's line from the demo logins file and nothing else. The shell never
# needs another login's password, least of all the cluster superuser's. Without a line for
# LOGIN the file is empty and the shell's login window asks for the password.
station_pgpass() {
    local logins=$1 login=$2 out=$3 line pw= tmp
    if [ -f "$logins" ]; then
        while IFS= read -r line || [ -n "$line" ]; do
            case "$line" in
                "$login="?*) pw=${line#"$login="}; break ;;
            esac
        done <"$logins"
    fi
    tmp=$(mktemp "$(dirname "$out")/.pgpass.XXXXXX")
    if [ -n "$pw" ]; then
        printf '*:*:*:%s:%s\n' "$(pgpass_field "$login")" "$(pgpass_field "$pw")" >"$tmp"
    else
        log "no password for $login in $logins: the shell's login window will ask for it"
    fi
    chmod 600 "$tmp"
    mv -f "$tmp" "$out"
}

# The demo printer for a user who has chosen none yet, in the library's settings folder: the
# station's label port (PORTIMPRESSORA.INI), the printer form's port and the graphic upload's port
# (PORT.INI, whose [PORTA] line keeps the port on its header line). A port already chosen stays.
seed_printer_ports() {
    local port=$1 dir=${XDG_CONFIG_HOME:-$HOME/.config}/zeran-producao
    (
        umask 077
        mkdir -p "$dir"
        ini_seed "$dir/PORTIMPRESSORA.INI" F_PesagemDesossaDetalhe PORTIMPRESSORA "$port"
        ini_seed "$dir/PORT.INI" F_PesagemQuarteioImpressora PORT "$port"
        grep -qi '^\[PORTA\]' "$dir/PORT.INI" 2>/dev/null || printf '[PORTA] %s\n' "$port" >>"$dir/PORT.INI"
    )
}

# Appends SECTION with KEY=VALUE to an INI file that has no such section.
ini_seed() {
    local file=$1 section=$2 key=$3 value=$4
    grep -qi "^\[$section\]" "$file" 2>/dev/null && return 0
    printf '[%s]\n%s=%s\n' "$section" "$key" "$value" >>"$file"
}

# A password file's field: ':' separates fields, so it and '\' are escaped.
pgpass_field() {
    local v=${1//\\/\\\\}
    printf '%s' "${v//:/\\:}"
}

# Starts the cluster in DIR unless it already runs; exports the libpq variables either way.
pg_start_if_stopped() {
    local dir=$1
    pg_prepare_owner
    if as_pg_owner "$PG_BIN/pg_ctl" -D "$dir/data" status >/dev/null 2>&1; then
        export PGHOST=$dir/sock PGPORT=5432 PGUSER=zeran_admin PGPASSFILE=$dir/pgpass PGDATABASE=postgres
        return 0
    fi
    pg_start "$dir"
}
