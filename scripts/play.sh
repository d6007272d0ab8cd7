#!/usr/bin/env bash
# Installs what is missing, builds the release preset, starts nestora-server on loopback with
# its data under the user's data folder, opens the game against it and stops the server when
# the window closes. With --social (the first argument) the loopback social networks
# (nestora-fake-social, tools/fake-social/seed.json) start too: the login buttons then log
# into them, and the server checks their tokens.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
social=false
if [[ "${1:-}" == "--social" ]]; then
  social=true
  shift
fi
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)"

data_root="${XDG_DATA_HOME:-$HOME/.local/share}/nestora"
server_dir="$data_root/server"
mkdir -p "$server_dir"
port="${NESTORA_PORT:-8707}"
# Another program on the port would answer the game in our server's place.
if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
  echo "play.sh: port $port is in use by another program; choose a free one with NESTORA_PORT=..." >&2
  exit 1
fi

# A desktop has no payment: the local server's development store grants the egg shop's packs.
config="$server_dir/play-settings.json"
printf '{"development_store": true}\n' >"$config"
client_options=()
if $social; then
  social_dir="$server_dir/fake-social"
  mkdir -p "$social_dir"
  rm -f "$social_dir/listening" "$social_dir/server.json"
  build/release/tools/fake-social/nestora-fake-social --seed tools/fake-social/seed.json \
    --log "$social_dir/requests.log" --server-config "$social_dir/server.json" >"$social_dir/listening" 2>&1 &
  social_pid=$!
  for _ in $(seq 1 100); do
    if grep -q '^listening' "$social_dir/listening" 2>/dev/null; then break; fi
    sleep 0.1
  done
  vk_port=$(sed -n 's/^listening vk=\([0-9]*\).*/\1/p' "$social_dir/listening")
  if [[ -z "$vk_port" ]]; then
    echo "nestora-fake-social did not start; see $social_dir/listening" >&2
    kill "$social_pid" 2>/dev/null || true
    exit 1
  fi
  vk="http://127.0.0.1:$vk_port"
  printf '{"vk_oauth": "%s", "vk_api": "%s", "vk_site": "%s"}\n' "$vk" "$vk" "$vk" >"$social_dir/hosts.json"
  # The server's settings: the development store and the provider's VK application.
  python3 - "$config" "$social_dir/server.json" <<'PY'
import json, sys
settings = json.load(open(sys.argv[1]))
settings.update(json.load(open(sys.argv[2])))
json.dump(settings, open(sys.argv[1], "w"))
PY
  chmod 600 "$config"
  client_options=(--social-hosts "$social_dir/hosts.json")
fi
build/release/server/nestora-server --port "$port" --data-dir "$server_dir" --config "$config" \
  >"$server_dir/server.log" 2>&1 &
server_pid=$!
trap 'kill "$server_pid" ${social_pid:-} 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true' EXIT

# Wait until the server answers its health page (at most 10 s).
for _ in $(seq 1 100); do
  if curl -fsS "http://127.0.0.1:$port/health" >/dev/null 2>&1; then break; fi
  if ! kill -0 "$server_pid" 2>/dev/null; then
    echo "nestora-server did not start; see $server_dir/server.log" >&2
    exit 1
  fi
  sleep 0.1
done

build/release/game/nestora --server "http://127.0.0.1:$port" "${client_options[@]}" "$@"
