#!/usr/bin/env bash
# Builds the benchmarks (CI builds none: it runs none) and runs those named, or lists them.
# Each prints its own figures; the wx ones run on a desktop of their own (scripts/on-desktop.sh).
# Usage: scripts/bench.sh [BUILD_DIR] [NAME...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build
if [ $# -gt 0 ] && { [ -d "$1" ] || [[ $1 == */* ]]; }; then
    build=$1
    shift
fi
"$root/scripts/install-deps.sh"
"$root/scripts/configure.sh" "$build" -DKESTRANE_BENCH=ON
cmake --build "$build" -j"$(nproc)"
benches=$(find "$build/bench" -maxdepth 2 -type f -executable -printf '%f\n' | sort)
if [ $# -eq 0 ]; then
    echo "benchmarks (scripts/bench.sh [BUILD_DIR] NAME...):"
    echo "$benches" | sed 's/^/  /'
    exit 0
fi
for name in "$@"; do
    program=$(find "$build/bench" -maxdepth 2 -type f -executable \( -name "$name" -o -name "bench_$name" \) | head -n 1)
    [ -n "$program" ] || { echo "no benchmark $name" >&2; exit 1; }
    echo "== $name"
    if ldd "$program" | grep -q libwx_gtk; then
        GDK_BACKEND=x11 SDL_AUDIODRIVER=dummy "$root/scripts/on-desktop.sh" "$program"
    else
        "$program"
    fi
done
