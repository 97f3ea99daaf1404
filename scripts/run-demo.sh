#!/usr/bin/env bash
# Installs what is missing, builds the client and the test game server, starts the demo world
# "Saltmere" on a free loopback port (and a small stand-in for the game's web portal), and starts
# the client against it with the four switches the portal would pass. Everything ends with the
# client.
# Usage: scripts/run-demo.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "run-demo: the client needs a desktop session (no DISPLAY or WAYLAND_DISPLAY is set)" >&2
    exit 1
fi

"$root/scripts/install-deps.sh"
"$root/scripts/configure.sh" "$build"
cmake --build "$build" -j"$(nproc)" --target kestrane game-server

work=$(mktemp -d "${TMPDIR:-/tmp}/kestrane-demo.XXXXXX")
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

# Waits until a background program's output names its port, and prints it.
port_of() {
    local file=$1 pattern=$2 port=""
    for _ in $(seq 1 100); do
        port=$(sed -n "s/$pattern/\\1/p" "$file" | head -n 1)
        [ -n "$port" ] && { echo "$port"; return 0; }
        sleep 0.1
    done
    echo "run-demo: no port in $file:" >&2
    cat "$file" >&2
    return 1
}

# The game's web portal, on loopback: where the client sends a player who comes without switches.
mkdir -p "$work/portal"
cat > "$work/portal/index.html" <<'HTML'
<!doctype html><meta charset="utf-8"><title>Saltmere portal</title>
<body style="font-family:sans-serif;background:#15191e;color:#cdd3da;padding:3em">
<h1>Saltmere</h1><p>This stands in for the game's web portal. Start the client with
<code>scripts/run-demo.sh</code> to enter the demo world.</p></body>
HTML
# The harbour's tide table, which the demo's quick bar opens in the browser.
cat > "$work/portal/tides.html" <<'HTML'
<!doctype html><meta charset="utf-8"><title>Saltmere tide table</title>
<body style="font-family:sans-serif;background:#15191e;color:#cdd3da;padding:3em">
<h1>Saltmere tide table</h1><table cellpadding="6">
<tr><th align="left">High water</th><td>06:12</td><td>18:31</td></tr>
<tr><th align="left">Low water</th><td>00:04</td><td>12:20</td></tr>
</table><p>Boats in before dark, says the harbourmaster.</p></body>
HTML
# The demo's media: the lighthouse picture (full size and thumbnail), the harbour's tune and a
# ship's bell, where the client looks for the game "DEMO"'s art.
cp -r "$root/tools/game-server/demo/portal/." "$work/portal/"
# Its files, and the redirect page through which the client opens every web address in the browser.
cat > "$work/portal.py" <<'PY'
import functools, http.server, sys, urllib.parse

class Portal(http.server.SimpleHTTPRequestHandler):
    def do_GET(self):
        path, _, query = self.path.partition("?")
        if path != "/bounce/redirect.asp":
            return super().do_GET()
        target = urllib.parse.unquote_plus(query[4:]) if query.startswith("URL=") else ""
        if not target.lower().startswith(("http://", "https://")):
            return self.send_error(400, "no web address to go to")
        self.send_response(302)
        self.send_header("Location", target)
        self.end_headers()

server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Portal, directory=sys.argv[1]))
print(f"Serving HTTP on 127.0.0.1 port {server.server_port}")
server.serve_forever()
PY
python3 -u "$work/portal.py" "$work/portal" >"$work/portal.log" 2>&1 &
pids+=($!)
portal_port=$(port_of "$work/portal.log" '.*port \([0-9][0-9]*\).*')

# The demo world names the portal's pages (its tips of the day) by this address.
DEMO_PORTAL_HOST="127.0.0.1:$portal_port" \
    "$build/tools/game-server/game-server" "$root/tools/game-server/demo/saltmere.scn" >"$work/server.log" 2>&1 &
pids+=($!)
port=$(port_of "$work/server.log" '^listening on \([0-9][0-9]*\)$')

echo "Saltmere is listening on 127.0.0.1:$port; starting the client."
KESTRANE_PORTAL_URL="http://127.0.0.1:$portal_port/" \
    "$build/kestrane/kestrane" "/GDEMO/H127.0.0.1/P$port/Kdemo-$(date +%s)"
