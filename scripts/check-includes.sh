#!/usr/bin/env bash
# Fails when an #include "..." of a tracked .cpp/.h reaches across the layers (the layer matrix
# of the architecture's "Layers", in the order of cmake/layers.txt), or a file outside a wx/ folder
# includes wx.
# Usage: scripts/check-includes.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
exec python3 - "$root" <<'EOF'
import os, re, subprocess, sys

root = sys.argv[1]

# The layers, and what each may include besides itself.
#   wirelace/include               nothing
#   wirelace/core, .../messaging   one layer: each other and the public header
#   kestrane/<layer>               the client's layers of cmake/layers.txt, bottom up: a layer may
#                                  include the layers of the lines before its own; from the core
#                                  (core/linkseam) up also the library's public header
# A wx/ folder may also include the wx/ folders of the layers before it in that file (skin/wx so
# reaches platform/wx and platform); nothing outside a wx/ folder includes a wx/ folder or <wx/...>.
# The generated kestrane/version.h may be included by every layer of the client.
# Tests (tests/kestrane/X, and their support in tests/support/kestrane/X) stand on layer X: they
# may include what X may, plus tests and support of the layers X may include; shipped code never
# includes tests. tests/wirelace/api stands on the public header alone; tests/support/*.h is the
# library tests' support. tools/, bench/ and fuzz/ are programs at the top: they may include
# anything, and so may the tests of the tools (tests/tools/) and the end-to-end tests (tests/e2e/).
LEVELS = []
with open(os.path.join(root, "cmake", "layers.txt"), encoding="utf-8") as f:
    for line in f:
        names = line.split("#", 1)[0].split()
        if names:
            LEVELS.append(names)
CLIENT_ORDER = [name for level in LEVELS for name in level]
LEVEL_OF = {name: i for i, level in enumerate(LEVELS) for name in level}
# The first layer that may use the library's public header.
LIBRARY_FROM = "core/linkseam"
TOP = "program"


def below(layer):
    """The layers a layer may include, itself included."""
    if layer == "wl.include":
        return {"wl.include"}
    if layer == "wl.lib":
        return {"wl.include", "wl.lib"}
    if layer == "wl.support":
        return {"wl.support"}
    if layer in LEVEL_OF:
        reach = {name for name in CLIENT_ORDER if LEVEL_OF[name] < LEVEL_OF[layer]} | {layer, "kestrane.version"}
        if LEVEL_OF[layer] >= LEVEL_OF[LIBRARY_FROM]:
            reach.add("wl.include")
        return reach
    raise ValueError(layer)


class Unit:
    def __init__(self, layer, wx=False, test=False):
        self.layer, self.wx, self.test = layer, wx, test


def classify(path):
    """The layer of a file (a path relative to the root), or None when no layer owns it."""
    parts = path.split("/")
    wx = "wx" in parts[:-1]
    if parts[0] in ("tools", "bench", "fuzz"):
        return Unit(TOP)
    if parts[0] == "tests":
        if parts[1] in ("tools", "e2e"):
            return Unit(TOP, test=True)
        if parts[1] == "kestrane" or parts[1:3] == ["support", "kestrane"]:
            rest = parts[2:] if parts[1] == "kestrane" else parts[3:]
            unit = classify("/".join(["kestrane"] + rest))
            if unit is not None:
                unit.test = True
            return unit
        if parts[1] == "wirelace" and len(parts) > 3:
            return Unit("wl.include" if parts[2] == "api" else "wl.lib", test=True)
        if parts[1] == "support" and len(parts) == 3:
            return Unit("wl.support", test=True)
        return None
    if parts[0] == "wirelace" and len(parts) > 2:
        if parts[1] == "include":
            return Unit("wl.include")
        if parts[1] in ("core", "messaging"):
            return Unit("wl.lib")
        return None
    if parts[0] == "kestrane" and len(parts) > 1:
        if path == "kestrane/version.h":
            return Unit("kestrane.version")
        folders = [p for p in parts[1:-1] if p != "wx"]
        for n in range(len(folders), 0, -1):
            if "/".join(folders[:n]) in LEVEL_OF:
                return Unit("/".join(folders[:n]), wx)
    return None


def resolve(includer, name):
    """The included file relative to the root, as the build's include paths find it."""
    if name == "kestrane/version.h":  # generated into the build folder
        return name
    for base in (os.path.dirname(includer), "", "tests", "wirelace/include"):
        candidate = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def allowed(src, dst):
    if src.layer == TOP:
        return True
    if dst.test and not src.test:
        return False
    if dst.wx and not src.wx:
        return False
    if dst.layer == "kestrane.version":
        return src.layer not in ("wl.include", "wl.lib", "wl.support")
    if src.test and src.layer in ("wl.include", "wl.lib") and dst.layer == "wl.support":
        return True
    reach = below(src.layer)
    if src.wx and src.layer in CLIENT_ORDER:
        reach = reach | set(CLIENT_ORDER[: CLIENT_ORDER.index(src.layer)])
    return dst.layer in reach


quoted = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
angled_wx = re.compile(r"^\s*#\s*include\s*<wx/")
bad = 0
tracked = subprocess.run(["git", "ls-files", "-z", "*.cpp", "*.h"], cwd=root, check=True, capture_output=True)
for path in tracked.stdout.decode().split("\0"):
    if not path or not os.path.isfile(os.path.join(root, path)):
        continue
    src = classify(path)
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        lines = f.readlines()
    for number, line in enumerate(lines, 1):
        where = f"{path}:{number}"
        if angled_wx.match(line) and (src is None or (src.layer != TOP and not src.wx)):
            print(f"{where}: wx outside a wx/ folder")
            bad = 1
            continue
        m = quoted.match(line)
        if not m:
            continue
        if src is None:
            print(f"{where}: {path} belongs to no layer (add it to scripts/check-includes.sh)")
            bad = 1
            break
        target = resolve(path, m.group(1))
        if target is None:
            print(f'{where}: cannot find "{m.group(1)}"')
            bad = 1
            continue
        dst = classify(target)
        if dst is None:
            if src.layer != TOP:
                print(f'{where}: "{m.group(1)}" belongs to no layer')
                bad = 1
            continue
        if not allowed(src, dst):
            kind = lambda u: u.layer + ("/wx" if u.wx else "") + (" (test)" if u.test else "")
            print(f'{where}: {kind(src)} may not include "{m.group(1)}" ({kind(dst)})')
            bad = 1
sys.exit(bad)
EOF
