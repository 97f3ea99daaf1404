#!/usr/bin/env bash
# Runs every fuzzer of a fuzz build briefly, on a scratch copy of its seed corpus, as many at a
# time as there are cores.
# Usage: scripts/fuzz-smoke.sh BUILD_DIR [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
seconds=${2:-5}

# One fuzzer: NAME PROGRAM; prints its log's end and fails when it finds something.
fuzz_one() {
    local name=$1 program=$2 scratch
    scratch=$(mktemp -d)
    [ -d "$root/fuzz/corpus/$name" ] && cp -r "$root/fuzz/corpus/$name/." "$scratch/"
    echo "fuzzing $name for ${seconds}s"
    if ! ASAN_OPTIONS=detect_leaks=1 "$program" -max_total_time="$seconds" -rss_limit_mb=2048 \
        -print_final_stats=0 "$scratch" 2>"$scratch.log"; then
        tail -50 "$scratch.log"
        echo "FAILED: $name"
        rm -rf "$scratch" "$scratch.log"
        return 1
    fi
    rm -rf "$scratch" "$scratch.log"
}
export -f fuzz_one
export root seconds

shopt -s nullglob
programs=()
for f in "$build"/fuzz-bin/*; do
    [ -x "$f" ] && programs+=("$f")
done
[ ${#programs[@]} -gt 0 ] || { echo "no fuzzers in $build/fuzz-bin"; exit 1; }
printf '%s\n' "${programs[@]}" |
    xargs -P "$(nproc)" -I{} bash -c 'fuzz_one "$(basename "{}")" "{}"'
echo "fuzzers run: ${#programs[@]}"
