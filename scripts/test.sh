#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: each test program whole in one process,
# shuffled with one seed, the views on desktops of their own (Xvfb with a window manager); see
# scripts/run-programs.sh. Set SEED to play an order again. ctest runs the same tests one process
# each (ctest -R NAME picks some).
# The build compiles in unity batches (KESTRANE_UNITY), which is quicker from scratch; a developer's
# per-file build: scripts/test.sh build-single -DKESTRANE_UNITY=OFF.
# Usage: scripts/test.sh [BUILD_DIR [extra cmake arguments...]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shift || true
"$root/scripts/install-deps.sh"
"$root/scripts/configure.sh" "$build" -DKESTRANE_UNITY=ON "$@"
built=$SECONDS
cmake --build "$build" -j"$(nproc)"
echo "built in $((SECONDS - built)) s"
"$root/scripts/run-programs.sh" "$build" ${SEED:+"$SEED"}
