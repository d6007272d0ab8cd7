#!/usr/bin/env bash
# Installs what is missing, builds the release preset, starts nestora-server on loopback with
# its data under the user's data folder, opens the game against it and stops the server when
# the window closes.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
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
build/release/server/nestora-server --port "$port" --data-dir "$server_dir" --config "$config" \
  >"$server_dir/server.log" 2>&1 &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true' EXIT

# Wait until the server answers its health page (at most 10 s).
for _ in $(seq 1 100); do
  if curl -fsS "http://127.0.0.1:$port/health" >/dev/null 2>&1; then break; fi
  if ! kill -0 "$server_pid" 2>/dev/null; then
    echo "nestora-server did not start; see $server_dir/server.log" >&2
    exit 1
  fi
  sleep 0.1
done

build/release/game/nestora --server "http://127.0.0.1:$port" "$@"
