#!/usr/bin/env bash
# Prints the C++ files (existing, one a line) this branch changed: against the merge base with
# main (origin/main, else main); on a clone with neither (a CI checkout of one commit) or on
# main itself, those of the last commit; with no history, none. Working-tree edits count.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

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

git diff --name-only --diff-filter=ACMR "$base" -- '*.cpp' '*.h' | while read -r f; do
    if [ -f "$f" ]; then echo "$f"; fi
done
