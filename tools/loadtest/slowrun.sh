#!/bin/bash
# Slow connections against a fresh nestora-server with the deployment's connection limits, while
# load players run; loopback only, bounded in connections and time (about 40 s in all). The
# players run alone first, for comparison.
#   1. 200 connections from 200 addresses (127.0.0.2 ... 127.0.0.201), each dripping a byte of
#      a never-ending head every two seconds, while 64 players run for 10 s: the players' p99
#      must stay under 50 ms and none of their commands may fail.
#   2. 64 such connections from 127.0.0.2 while 4 players run: a second client of 127.0.0.2
#      must be answered within request_read_seconds (60 s; the probe gives up after 6).
#   usage: tools/loadtest/slowrun.sh SERVER_BINARY LOADTEST_BINARY CONTENT_FOLDER
# e.g. tools/loadtest/slowrun.sh build/opt/server/nestora-server \
#          build/opt/tools/loadtest/nestora-loadtest content
set -u
server=$1 tool=$2 content=$3
cpus=${CPUS:-0-5} port=${PORT:-18708} read_seconds=60
work=$(mktemp -d /tmp/slowrun.XXXX)
trap 'kill $sp 2>/dev/null; wait $sp 2>/dev/null; rm -rf "$work"' EXIT
# Rate limits off for the players (they send far faster than any client); the connection limits
# are the deployment's defaults; the players log in as VK ids no network proves.
echo '{"game_requests_per_minute": 0, "game_requests_per_minute_by_address": 0, "min_level_seconds": 0, "unproven_networks": ["vk"]}' \
    > "$work/config.json"
taskset -c "$cpus" "$server" --port "$port" --data-dir "$work/data" --content "$content" \
    --config "$work/config.json" > "$work/server.log" 2>&1 &
sp=$!
for _ in $(seq 300); do grep -q listening "$work/server.log" && break; sleep 0.1; done
if ! grep -q listening "$work/server.log" || ! kill -0 $sp 2>/dev/null; then
    echo "the server did not start:"; tail -5 "$work/server.log"; exit 1
fi
status=0
field() { grep -o "$1=[-0-9.]*" "$2" | tail -1 | cut -d= -f2; }

echo "uptime: $(uptime)"
# The same players alone first: what the machine gives them without the slow connections.
taskset -c "$cpus" "$tool" --players 64 --seconds 10 --server "http://127.0.0.1:$port" > "$work/alone.log" 2>&1
echo "64 players alone:"; tail -1 "$work/alone.log"
taskset -c "$cpus" "$tool" --players 64 --seconds 10 --server "http://127.0.0.1:$port" \
    --slow-connections 200 --slow-addresses 200 > "$work/many.log" 2>&1
echo "200 slow connections from 200 addresses, 64 players:"; tail -2 "$work/many.log"
p99=$(field p99_ms "$work/many.log") failed=$(field failed "$work/many.log") lost=$(field lost "$work/many.log")
held=$(field slow_held "$work/many.log")
if ! awk -v p="${p99:-999}" 'BEGIN { exit !(p < 50) }' || [ "${failed:-1}" != 0 ] || [ "${lost:-1}" != 0 ]; then
    echo "FAILED: p99 ${p99:-?} ms (under 50 wanted), failed ${failed:-?}, lost ${lost:-?}"; status=1
fi
[ "${held:-0}" -ge 190 ] || { echo "FAILED: only ${held:-0} of the 200 slow connections were held"; status=1; }

taskset -c "$cpus" "$tool" --players 4 --seconds 6 --server "http://127.0.0.1:$port" \
    --slow-connections 64 --slow-addresses 1 --probe-from 127.0.0.2 > "$work/one.log" 2>&1
echo "64 slow connections from 127.0.0.2, then a second client of 127.0.0.2:"; tail -2 "$work/one.log"
waited=$(field probe_wait_ms "$work/one.log")
if [ "${waited:--1}" -lt 0 ] || [ "$waited" -gt $((read_seconds * 1000)) ]; then
    echo "FAILED: the second client of the address waited ${waited:-?} ms (at most ${read_seconds} s wanted)"
    status=1
fi
grep "connections_per_address\|max_connections" "$work/server.log" | head -3
echo "uptime: $(uptime)"
exit $status
