#!/usr/bin/env bash
# Runs a command on a desktop of its own: an Xvfb server on a free display with openbox managing
# it, as a player's desktop has a window manager (the views' geometry and focus depend on one).
# Usage: scripts/on-desktop.sh [-s WIDTHxHEIGHT] COMMAND [ARGS...]
set -euo pipefail
size=1920x1080
if [ "${1:-}" = "-s" ]; then size=$2; shift 2; fi
work=$(mktemp -d "${TMPDIR:-/tmp}/kestrane-desktop.XXXXXX")
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

# Xvfb writes the display number it took to the descriptor given. No GLX: nothing tested draws
# through OpenGL, and loading the software GL driver slowed every desktop's start.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -extension GLX >"$work/xvfb.log" 2>&1 &
pids+=($!)
exec 3>&-
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "on-desktop: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"

# The manager runs once it has named itself on the root window. On a loaded machine openbox can
# fail to open a display that has only just come up; it is started again then.
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
for attempt in 1 2 3; do
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm=$!
    pids+=("$wm")
    for _ in $(seq 1 200); do
        wm_running && break
        kill -0 "$wm" 2>/dev/null || break
        sleep 0.1
    done
    wm_running && break
    echo "on-desktop: openbox did not start (attempt $attempt)" >&2
    cat "$work/openbox.log" >&2
    kill "$wm" 2>/dev/null || true
    sleep 1
done
wm_running || exit 1

"$@"
