#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (views on a desktop of their own: Xvfb with
# a window manager): once through ctest, then each test program whole in one process, shuffled,
# twice with different seeds.
# Usage: scripts/test.sh [BUILD_DIR [extra cmake arguments...]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shift || true
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja "$@" >/dev/null
cmake --build "$build" -j"$(nproc)"
cd "$build"
export GDK_BACKEND=x11 SDL_AUDIODRIVER=dummy
"$root/scripts/on-desktop.sh" ctest --output-on-failure -j"$(nproc)"
"$root/scripts/on-desktop.sh" "$root/scripts/run-shuffled.sh" "$build"
