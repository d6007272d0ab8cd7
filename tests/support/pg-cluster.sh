#!/usr/bin/env bash
# A throwaway PostgreSQL cluster for the tests.
#   pg-cluster.sh start STATE   starts one (data in a fresh folder under /tmp, trust logins on
#                               127.0.0.1, a free port) and writes its address to STATE/url
#   pg-cluster.sh restart STATE stops it (fast: every connection is cut) and starts it again
#   pg-cluster.sh stop STATE    stops it and removes its data and STATE
# Exits 3 when the PostgreSQL server programs are not installed. The server refuses to run as
# root, so under root (CI) the cluster runs as the user nobody.
set -euo pipefail
command=${1:?start or stop}
state=${2:?state folder}

find_bin() {
    local dir
    if command -v initdb >/dev/null && command -v pg_ctl >/dev/null; then
        dirname "$(command -v pg_ctl)"
        return
    fi
    for dir in /usr/lib/postgresql/*/bin; do
        if [[ -x $dir/initdb && -x $dir/pg_ctl ]]; then
            echo "$dir"
            return
        fi
    done
    return 1
}

as_owner() {
    if [[ $(id -u) -eq 0 ]]; then
        runuser -u nobody -- "$@"
    else
        "$@"
    fi
}

# Stops the cluster STATE names, if any, and removes its data and STATE.
stop_cluster() {
    [[ -f $state/data ]] || { rm -rf "$state"; return 0; }
    local data bin
    data=$(cat "$state/data")
    bin=$(cat "$state/bin")
    as_owner "$bin/pg_ctl" -D "$data/db" -m immediate -w stop >/dev/null 2>&1 || true
    rm -rf "$data" "$state"
}

case $command in
start)
    # A start repeated before its stop (a repeated run of the fixture) replaces the cluster
    # instead of leaving the first one running.
    stop_cluster
    mkdir -p "$state"
    if ! bin=$(find_bin); then
        echo "PostgreSQL server programs (initdb, pg_ctl) not found" | tee "$state/missing" >&2
        exit 3
    fi
    data=$(mktemp -d /tmp/nestora-pg.XXXXXX)
    echo "$data" >"$state/data"
    echo "$bin" >"$state/bin"
    [[ $(id -u) -eq 0 ]] && chown nobody "$data"
    as_owner "$bin/initdb" -D "$data/db" -U nestora --auth=trust -E UTF8 --locale=C >"$data/initdb.log" 2>&1 ||
        { cat "$data/initdb.log" >&2; exit 1; }
    # Throwaway data: no waiting for the disk, unless NESTORA_PG_DURABLE=1 (a benchmark that
    # compares with a store that does wait).
    durability="-c fsync=off -c synchronous_commit=off -c full_page_writes=off"
    [[ ${NESTORA_PG_DURABLE:-0} == 1 ]] && durability=""
    for attempt in 1 2 3 4 5 6 7 8; do
        port=$((20000 + (RANDOM % 20000)))
        if as_owner "$bin/pg_ctl" -D "$data/db" -l "$data/server.log" -w -t 60 start \
            -o "-p $port -k $data -c listen_addresses=127.0.0.1 -c max_connections=400 $durability" \
            >/dev/null 2>&1; then
            echo "postgresql://nestora@127.0.0.1:$port/postgres" >"$state/url"
            exit 0
        fi
    done
    cat "$data/server.log" >&2
    exit 1
    ;;
restart)
    data=$(cat "$state/data")
    bin=$(cat "$state/bin")
    as_owner "$bin/pg_ctl" -D "$data/db" -l "$data/server.log" -m fast -w -t 60 restart >/dev/null
    ;;
stop)
    stop_cluster
    ;;
*)
    echo "usage: $0 start|restart|stop STATE" >&2
    exit 2
    ;;
esac
