#!/usr/bin/env bash
# Checks that the C++ files changed on this branch (scripts/changed-files.sh) follow .clang-format.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

if ! command -v clang-format >/dev/null 2>&1; then
    echo "check-format: clang-format is missing (scripts/setup.sh installs it); not checked" >&2
    exit 0
fi
bad=0
while read -r f; do
    if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then
        echo "check-format: $f differs from .clang-format (run: clang-format -i $f)" >&2
        bad=1
    fi
done < <(bash scripts/changed-files.sh)
exit "$bad"
