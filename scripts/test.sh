#!/usr/bin/env bash
# Installs what is missing, checks the formatting of the changed files, builds the
# development preset (sanitizers on), runs the short clang-tidy over the changed files and
# runs every test.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh
bash scripts/check-format.sh
export SDL_AUDIODRIVER=dummy
cmake --preset dev >/dev/null
cmake --build --preset dev -j"$(nproc)"
bash scripts/check-tidy.sh
ctest --preset dev -j"$(nproc)"
