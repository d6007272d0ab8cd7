#!/usr/bin/env bash
# Checks that the C++ files changed on this branch follow .clang-format.
# Changed: against the merge base with main (origin/main, else main); on a clone that has
# neither (a CI checkout of one commit), the files of the last commit; with no history, none.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

if ! command -v clang-format >/dev/null 2>&1; then
    echo "check-format: clang-format is missing (scripts/setup.sh installs it); not checked" >&2
    exit 0
fi

base=""
for ref in origin/main main; do
    if git rev-parse --verify --quiet "$ref^{commit}" >/dev/null; then
        base=$(git merge-base HEAD "$ref" 2>/dev/null || true)
        [ -n "$base" ] && break
    fi
done
if [ -z "$base" ] || [ "$base" = "$(git rev-parse HEAD)" ]; then
    base=$(git rev-parse --verify --quiet HEAD~1 || true)
fi
[ -z "$base" ] && exit 0

mapfile -t files < <(git diff --name-only --diff-filter=ACMR "$base" -- '*.cpp' '*.h' | while read -r f; do
    [ -f "$f" ] && echo "$f"
done)
[ "${#files[@]}" -eq 0 ] && exit 0

bad=0
for f in "${files[@]}"; do
    if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then
        echo "check-format: $f differs from .clang-format (run: clang-format -i $f)" >&2
        bad=1
    fi
done
exit "$bad"
