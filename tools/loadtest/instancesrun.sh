#!/bin/bash
# Commands a second of one nestora-server on SQLite, then of 1, 2 and 4 instances on one
# PostgreSQL database (a throwaway cluster that waits for the disk, as the SQLite store does),
# each under the same load: 64 players spread over the instances for a few seconds, fresh data
# every time. Prints the machine's load beside every figure, and how busy the processors this
# script may use were during each run (run it under taskset to give it processors of its own).
# DURABLE=0 runs the cluster without waiting for the disk (fsync and synchronous_commit off).
# INSTANCE_CPUS="9 10" gives every instance a processor of its own as machines of their own
# would (instance i on the i-th, round robin), and REST_CPUS=11-14 the database and the tool.
#   usage: tools/loadtest/instancesrun.sh SERVER_BINARY LOADTEST_BINARY CONTENT_FOLDER [PLAYERS] [SECONDS]
set -u
server=$1 tool=$2 content=$3 players=${4:-64} seconds=${5:-8}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cluster=$here/../../tests/support/pg-cluster.sh
work=$(mktemp -d /tmp/instancesrun.XXXX)
pids=()
stop_instances() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
    pids=()
}
trap 'stop_instances; bash "$cluster" stop "$work/pg"; rm -rf "$work"' EXIT
# CONNECTIONS: each instance's "database_connections" (default 16, the server's own default).
cat > "$work/config.json" <<JSON
{"game_requests_per_minute": 0, "game_requests_per_minute_by_address": 0, "min_level_seconds": 0,
 "connections_per_address": 0, "storage_thread_priority": 10, "unproven_networks": ["vk"],
 "database_connections": ${CONNECTIONS:-16}}
JSON
rest=()
[[ -n ${REST_CPUS:-} ]] && rest=(taskset -c "$REST_CPUS")
NESTORA_PG_DURABLE=${DURABLE:-1} "${rest[@]}" bash "$cluster" start "$work/pg" || exit 1
base=$(cat "$work/pg/url")

# Starts N instances (on PostgreSQL database DB, or on SQLite when DB is empty); their URLs in $urls.
start_instances() {
    local n=$1 db=$2 i port urls_list=""
    for ((i = 0; i < n; ++i)); do
        local extra=()
        [[ -n $db ]] && extra=(--database "$db")
        local pin=()
        [[ -n ${INSTANCE_CPUS:-} ]] && pin=(taskset -c "$(echo $INSTANCE_CPUS | tr ' ' '\n' | sed -n "$((i % $(echo $INSTANCE_CPUS | wc -w) + 1))p")")
        "${pin[@]}" "$server" --port 0 --data-dir "$work/data-$n-$db_name" --content "$content" --config "$work/config.json" \
            "${extra[@]}" > "$work/server-$i.log" 2>&1 &
        pids+=($!)
        for _ in $(seq 300); do grep -q listening "$work/server-$i.log" && break; sleep 0.1; done
        port=$(grep -o 'listening on [0-9.]*:[0-9]*' "$work/server-$i.log" | cut -d: -f2)
        [[ -n $port ]] || { echo "instance $i did not start:"; tail -3 "$work/server-$i.log"; exit 1; }
        urls_list+="${urls_list:+,}http://127.0.0.1:$port"
    done
    urls=$urls_list
}

# Busy and total clock ticks of the processors this script may run on.
cpus=$(taskset -cp $$ | sed 's/.*: //')
ticks() {
    local list
    list=$(python3 -c "import os; print(' '.join('cpu%d' % c for c in sorted(os.sched_getaffinity(0))))")
    awk -v want=" $list " 'index(want, " " $1 " ") { busy += $2 + $3 + $4 + $7 + $8; all += $2 + $3 + $4 + $5 + $6 + $7 + $8 }
        END { print busy, all }' /proc/stat
}

measure() {
    local label=$1 before after
    echo "$label: uptime $(uptime | sed 's/.*load average/load average/')"
    before=$(ticks)
    "${rest[@]}" "$tool" --players "$players" --seconds "$seconds" --servers "$urls" > "$work/tool.log" 2>&1
    after=$(ticks)
    echo "$label: $(grep commands_per_s "$work/tool.log")"
    echo "$before $after" | awk -v cpus="$cpus" '{ printf "%s: processors %s busy %.0f %%\n", label, cpus, 100 * ($3 - $1) / ($4 - $2) }' label="$label"
    echo "$label: uptime after $(uptime | sed 's/.*load average/load average/')"
}

db_name=sqlite
start_instances 1 ""
measure "1 instance, SQLite"
stop_instances
for n in 1 2 4; do
    db_name=pg$n
    psql "$base" -qc "CREATE DATABASE $db_name" || exit 1
    start_instances "$n" "${base%/*}/$db_name"
    measure "$n instance(s), PostgreSQL"
    stop_instances
done
