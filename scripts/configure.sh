#!/usr/bin/env bash
# Configures a build folder with Ninja, or with the generator it was configured with before (a
# folder set up by hand with another generator stays usable), passing on the extra arguments.
# Usage: scripts/configure.sh BUILD_DIR [cmake arguments...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
shift
generator=Ninja
if [ -f "$build/CMakeCache.txt" ]; then
    generator=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$build/CMakeCache.txt")
fi
cmake -S "$root" -B "$build" -G "${generator:-Ninja}" "$@" >/dev/null
