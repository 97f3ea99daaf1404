#!/usr/bin/env bash
# Runs every fuzzer of a fuzz build briefly, on a scratch copy of its seed corpus.
# Usage: scripts/fuzz-smoke.sh BUILD_DIR [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
seconds=${2:-5}
shopt -s nullglob
ran=0
for f in "$build"/fuzz-bin/*; do
    [ -x "$f" ] || continue
    name=$(basename "$f")
    scratch=$(mktemp -d)
    [ -d "$root/fuzz/corpus/$name" ] && cp -r "$root/fuzz/corpus/$name/." "$scratch/"
    echo "fuzzing $name for ${seconds}s"
    ASAN_OPTIONS=detect_leaks=1 "$f" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=0 \
        "$scratch" 2>"$scratch.log" || { tail -50 "$scratch.log"; echo "FAILED: $name"; exit 1; }
    rm -rf "$scratch" "$scratch.log"
    ran=$((ran + 1))
done
echo "fuzzers run: $ran"
