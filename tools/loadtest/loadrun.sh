#!/bin/bash
# One --baseline run of nestora-loadtest against a fresh nestora-server, with the processor time
# each side spent. Both run on the processors in $CPUS (default 0-5) so that builds elsewhere on
# the machine disturb the figures less.
#   usage: tools/loadtest/loadrun.sh SERVER_BINARY LOADTEST_BINARY CONTENT_FOLDER [PLAYERS] [SECONDS]
# e.g. tools/loadtest/loadrun.sh build/bench/server/nestora-server \
#          build/bench/tools/loadtest/nestora-loadtest build/dev/packs
set -u
server=$1 tool=$2 content=$3 players=${4:-64} seconds=${5:-8}
cpus=${CPUS:-0-5} port=${PORT:-18707}
work=$(mktemp -d /tmp/loadrun.XXXX)
trap 'kill $sp 2>/dev/null; wait $sp 2>/dev/null; rm -rf "$work"' EXIT
# The tool's players send far faster than any client, all from one address, and log in as VK
# ids no network proves (the server has no VK application).
echo '{"game_requests_per_minute": 0, "game_requests_per_minute_by_address": 0, "min_level_seconds": 0,
 "connections_per_address": 0, "storage_thread_priority": 10, "unproven_networks": ["vk"]}' > "$work/config.json"
taskset -c "$cpus" "$server" --port "$port" --data-dir "$work/data" --content "$content" \
    --config "$work/config.json" > "$work/server.log" 2>&1 &
sp=$!
for _ in $(seq 300); do grep -q listening "$work/server.log" && break; sleep 0.1; done
if ! grep -q listening "$work/server.log" || ! kill -0 $sp 2>/dev/null; then
    echo "the server did not start:"; tail -5 "$work/server.log"; exit 1
fi
# Processor time of a process in clock ticks (user + system).
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
before=$(ticks $sp)
echo "uptime before: $(uptime)"
taskset -c "$cpus" "$tool" --players "$players" --seconds "$seconds" --server "http://127.0.0.1:$port" \
    --baseline > "$work/tool.log" 2>&1
after=$(ticks $sp)
echo "uptime after:  $(uptime)"
tail -2 "$work/tool.log"
hz=$(getconf CLK_TCK)
answered=$(grep -o 'answered=[0-9]*' "$work/tool.log" | cut -d= -f2)
awk -v t=$((after - before)) -v hz="$hz" -v n="${answered:-0}" \
    'BEGIN { printf "server_cpu_s=%.1f server_cpu_us_per_command=%.0f\n", t / hz, n ? t / hz * 1e6 / n : 0 }'
grep -i "priority" "$work/server.log" | head -1
