#!/usr/bin/env bash
# Runs every test program of a build once in one process, in shuffled order, twice with different
# seeds, so that no test leans on state another left behind. wx programs need a display (run
# this under scripts/on-desktop.sh, as scripts/test.sh does). The end-to-end tests share no state
# in one process (each starts programs of its own on a desktop of its own): ctest runs them once.
# Usage: scripts/run-shuffled.sh BUILD_DIR [SEED SEED]
set -euo pipefail
build=$1
first=${2:-$((RANDOM % 99999 + 1))}
second=${3:-$(((first + 1 + RANDOM % 99997) % 99999 + 1))}
export GDK_BACKEND=x11 SDL_AUDIODRIVER=dummy
cd "$build/tests"
shopt -s nullglob
failed=0
for program in ./*_tests; do
    [ -x "$program" ] || continue
    [ "$program" = ./kestrane_e2e_tests ] && continue
    for seed in "$first" "$second"; do
        log=$(mktemp)
        if ! "$program" --gtest_shuffle --gtest_random_seed="$seed" >"$log" 2>&1; then
            grep -E '^\[  FAILED  \]|Failure|rror' "$log" | head -40
            echo "FAILED shuffled: $program --gtest_shuffle --gtest_random_seed=$seed"
            failed=1
        fi
        rm -f "$log"
    done
done
[ $failed -eq 0 ] && echo "every test program passed shuffled (seeds $first, $second)"
exit $failed
