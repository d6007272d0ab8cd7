#!/usr/bin/env bash
# The quit dialog in a level and the progress choice on the map, played headless by the real
# client against the real server, without test options: two installs of this machine share
# its device id, so the one that won more levels leaves the mob server holding more progress
# than the other, which then gets the choice.
#
#   tests/e2e/scripts/social-dialogs.sh [BUILD_DIR] [OUT_DIR]
#
# BUILD_DIR defaults to build/release (any build with the client, the server and the packs);
# OUT_DIR (default: a new temporary folder) receives the screenshots, the logs and the data.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../../.."
build="${1:-build/release}"
out="${2:-$(mktemp -d)}"
mkdir -p "$out"
client="$build/game/nestora"
server_program="$build/server/nestora-server"

"$server_program" --port 0 --data-dir "$out/server" --content "$build/packs" >"$out/server.log" 2>&1 &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true' EXIT
port=""
for _ in $(seq 1 100); do
  port="$(grep -o 'listening on 127.0.0.1:[0-9]*' "$out/server.log" | head -1 | cut -d: -f2 || true)"
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { echo "social-dialogs: the server did not start; see $out/server.log" >&2; exit 1; }

# play NAME DATA: runs the client on the data folder with the script $out/NAME.txt.
play() {
  if ! "$client" --headless --data-dir "$out/$2" --server "http://127.0.0.1:$port" \
      --script "$out/$1.txt" >"$out/$1.out" 2>&1; then
    echo "social-dialogs: run $1 failed:" >&2
    grep 'script:' "$out/$1.out" >&2 || tail -5 "$out/$1.out" >&2
    exit 1
  fi
}

# In a level the Back key opens the quit dialog; its quit button ends the level, lost.
cat >"$out/quit.txt" <<SCRIPT
wait-for "Preloader remove" 180000
play-level 20
wait 500
key Back
wait-for "[SHOW DIALOG] SHOW_QUIT" 2000
wait 600
expect-name BTN_GREY_QUIT
shot $out/quit-in-level.png
tap-name BTN_GREY_QUIT
expect-level-end lost 5000
wait 800
shot $out/quit-banner.png
deactivate
SCRIPT
play quit quit

# The second install wins one level; the first wins three and hands them to the mob server.
cat >"$out/second-wins-one.txt" <<'SCRIPT'
wait-for "[auth_mob mob_server] ::" 180000
wait-for "Preloader remove" 60000
play-level 20
end-level won 1200 3
wait-for "[SHOW DIALOG] win_game" 20000
deactivate
SCRIPT
cat >"$out/first-wins-three.txt" <<'SCRIPT'
wait-for "[auth_mob mob_server] ::" 180000
wait-for "Preloader remove" 60000
play-level 16
end-level won 1500 3
wait-for "[SHOW DIALOG] win_game" 20000
key Back
wait 3000
play-level 17
end-level won 1500 2
wait-for "[SHOW DIALOG] win_game" 20000
key Back
wait 3000
play-level 18
end-level won 1500 2
wait-for "[SHOW DIALOG] win_game" 20000
deactivate
SCRIPT
cat >"$out/first-hands-over.txt" <<'SCRIPT'
wait-for "[auth_mob mob_server] ::" 180000
wait-for "Preloader remove" 60000
deactivate
SCRIPT
play second-wins-one second
play first-wins-three first
play first-hands-over first

# The second install now meets more progress on the server than its own and must choose.
cat >"$out/choice.txt" <<SCRIPT
wait-for "[SHOW DIALOG] menu_choice_synch" 180000
wait 1500
shot $out/choice-open.png
expect-name BTN_SELECT__2
expect-no-name BTN_BLUE
tap 10 10
key Back
wait 1000
expect-name BTN_SELECT__2
expect-no-name BTN_BLUE
tap-name BTN_SELECT__2
wait 300
expect-name BTN_BLUE
shot $out/choice-server.png
tap-name BTN_BLUE
wait 2000
log-progress
deactivate
SCRIPT
play choice second

progress="$(grep '\[progress\]' "$out/second/documents/NestoraLog.txt" | tail -1)"
won="$(echo "$progress" | grep -o '"loc":2' | wc -l)"
if [ "$won" -ne 3 ]; then
  echo "social-dialogs: the server's three levels were not taken: $progress" >&2
  exit 1
fi
echo "social-dialogs: passed; screenshots in $out"
