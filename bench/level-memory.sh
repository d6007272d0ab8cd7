#!/usr/bin/env bash
# Peak memory (maximum resident set) of a headless client that starts with its content installed
# and plays level 1 by taps, against a local server of the same build; with --frame-report it
# draws every frame and also prints the frame times.
#   bench/level-memory.sh [BUILD_DIR] [--frame-report]     (default build/release)
set -euo pipefail
export SDL_AUDIODRIVER=dummy
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=${1:-build/release}
report=${2:-}
work=$(mktemp -d)
server_pid=
cleanup() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

"$build/server/nestora-server" --port 0 --data-dir "$work/server" --content "$build/packs" \
    >"$work/server.log" 2>&1 &
server_pid=$!
for _ in $(seq 600); do
    port=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/server.log" | head -1)
    [ -n "$port" ] && break
    kill -0 "$server_pid" 2>/dev/null || { cat "$work/server.log"; exit 1; }
    sleep 0.1
done
[ -n "$port" ] || { echo "the server did not listen" >&2; exit 1; }

client() {
    SDL_AUDIODRIVER=dummy "$build/game/nestora" --headless --seed 1 --data-dir "$work/data" \
        --server "http://127.0.0.1:$port" "$@"
}
# The first run installs the content; the measured run starts as a returning player does.
printf 'wait-for "Preloader remove" 300000\ndeactivate\n' >"$work/install.txt"
client --script "$work/install.txt" >"$work/install.log" 2>&1 || { tail -20 "$work/install.log"; exit 1; }

{
    printf 'wait-for "Preloader remove" 60000\nplay-level 1\n'
    for cell in "0 8" "4 8" "8 8" "2 7" "6 7" "1 6" "5 6" "3 5" "7 5" "0 4"; do
        printf 'tap-cell %s\nwait-settled 8000\n' "$cell"
    done
    printf 'wait 3000\ndeactivate\n'
} >"$work/level.txt"
options=(--script "$work/level.txt")
[ "$report" = --frame-report ] && options+=(--frame-report "$work/frames.txt")
/usr/bin/time -f '%M' -o "$work/peak.txt" "$build/game/nestora" --headless --seed 1 --data-dir "$work/data" \
    --server "http://127.0.0.1:$port" "${options[@]}" >"$work/level.log" 2>&1 ||
    { tail -20 "$work/level.log"; exit 1; }
echo "peak RSS of the level run: $(($(cat "$work/peak.txt") / 1024)) MiB"
if [ -f "$work/frames.txt" ]; then
    awk '!/^#/ { n++; u += $2; r += $3 } END { printf "frames %d: update %.2f ms, render %.2f ms on average; ", n, u / n, r / n }' \
        "$work/frames.txt"
    awk '!/^#/ { print $2 + $3 }' "$work/frames.txt" | sort -g |
        awk '{ all[NR] = $1 } END { printf "frame p50 %.2f ms, p95 %.2f ms, worst %.2f ms\n", all[int(NR * 0.5)], all[int(NR * 0.95)], all[NR] }'
fi
