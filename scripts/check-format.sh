#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format makes of it (the nearest
# .clang-format decides: the client's at the top, the library's in its own folders). Files go to
# clang-format in batches, on every core: one process per file took minutes on two cores.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
mapfile -t files < <(git ls-files '*.cpp' '*.h')
present=()
for f in "${files[@]}"; do [ -f "$f" ] && present+=("$f"); done
[ ${#present[@]} -eq 0 ] && exit 0
status=0
report=$(printf '%s\0' "${present[@]}" |
    xargs -0 -P"$(nproc)" -n 40 clang-format --dry-run --Werror 2>&1 >/dev/null) || status=$?
mapfile -t bad < <(grep -oE '^[^:]+:[0-9]+:[0-9]+: error: code should be clang-formatted' <<<"$report" |
    cut -d: -f1 | sort -u)
for f in "${bad[@]}"; do echo "not formatted: $f (run: clang-format -i $f)"; done
if [ "$status" -ne 0 ] && [ ${#bad[@]} -eq 0 ]; then
    echo "$report" | tail -20
    echo "clang-format failed"
fi
[ "$status" -eq 0 ]
