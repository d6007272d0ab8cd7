#!/usr/bin/env bash
# Runs the short .clang-tidy (bug-prone and performance checks) over the source files this
# branch changed, in parallel, against the dev build's compile commands. A change of more than
# NESTORA_TIDY_MAX files (default 40; a whole-tree change such as a reformat) is not checked:
# at about 10 s a file it would take longer than the build. Findings are printed; an "error:"
# (code clang cannot compile, which the other checks then do not see) fails the check, and with
# NESTORA_TIDY_STRICT=1 every finding does.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

if ! command -v clang-tidy >/dev/null 2>&1; then
    echo "check-tidy: clang-tidy is missing (scripts/setup.sh installs it); not checked" >&2
    exit 0
fi
db=build/dev/compile_commands.json
[ -f "$db" ] || { echo "check-tidy: no $db (configure the dev preset first)" >&2; exit 1; }
mapfile -t files < <(bash scripts/changed-files.sh | grep '\.cpp$' || true)
[ "${#files[@]}" -eq 0 ] && exit 0
if [ "${#files[@]}" -gt "${NESTORA_TIDY_MAX:-40}" ]; then
    echo "check-tidy: ${#files[@]} changed files, more than ${NESTORA_TIDY_MAX:-40}; not checked" >&2
    exit 0
fi
# GCC's own warning options in the compile commands mean nothing to clang.
report=$(printf '%s\n' "${files[@]}" | xargs -P "${NESTORA_TIDY_JOBS:-6}" -n 1 \
    clang-tidy -p build/dev --quiet --extra-arg=-Wno-unknown-warning-option 2>/dev/null |
    grep -E '^[^ ].*: (warning|error):' || true)
if [ -n "$report" ]; then
    echo "$report" >&2
    [ "${NESTORA_TIDY_STRICT:-0}" = 1 ] && exit 1
    if grep -qE ': error:' <<<"$report"; then
        echo "check-tidy: clang-tidy found errors (above)" >&2
        exit 1
    fi
fi
exit 0
