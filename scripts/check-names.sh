#!/usr/bin/env bash
# Fails when a name in a C++ file that a change touches breaks the naming rules of .clang-tidy
# (the library's own in wirelace/.clang-tidy): clang-tidy's readability-identifier-naming alone.
# The change is what the work tree holds against the merge base with main; on main itself, its
# last commit (all a merged branch brought); every file when there is no main to compare with, or
# with --all. A header is checked through a file that includes it. The compile commands come from
# a configure-only build folder of its own (clang, fuzzers and benchmarks included).
# Usage: scripts/check-names.sh [--all]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=$root/build-names
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DKESTRANE_FUZZ=ON -DKESTRANE_BENCH=ON \
    -DKESTRANE_PCH=OFF -DKESTRANE_UNITY=OFF >/dev/null
exec python3 - "$root" "$build" "$@" <<'EOF'
import json, os, re, subprocess, sys

root, build = sys.argv[1], sys.argv[2]
everything = "--all" in sys.argv[3:]


def git(*args):
    result = subprocess.run(["git", *args], cwd=root, capture_output=True, text=True)
    return result.stdout.strip() if result.returncode == 0 else None


def base():
    """The commit the change starts from, or None when every file counts."""
    for ref in ("main", "origin/main"):
        if git("rev-parse", "--verify", "-q", ref + "^{commit}") is None:
            continue
        fork = git("merge-base", "HEAD", ref)
        if fork is None:
            return None
        if fork == git("rev-parse", "HEAD"):
            return git("rev-parse", "--verify", "-q", "HEAD^1")
        return fork
    return None


def cxx(path):
    return path.endswith((".cpp", ".h"))


with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
    units = sorted({os.path.normpath(os.path.join(e["directory"], e["file"])) for e in json.load(f)})
units = [u for u in units if u.startswith(root + "/") and not u.startswith(build + "/")]

start = None if everything else base()
if start is None:
    changed = [f for f in git("ls-files").splitlines() if cxx(f)]
    print(f"checking the names of every file ({len(changed)})")
else:
    changed = git("diff", "--name-only", "--diff-filter=d", start).splitlines()
    changed += git("ls-files", "--others", "--exclude-standard").splitlines()
    changed = sorted({f for f in changed if cxx(f) and os.path.isfile(os.path.join(root, f))})
    print(f"checking the names of {len(changed)} files changed since {start[:12]}")
changed = {os.path.join(root, f) for f in changed}
if not changed:
    sys.exit(0)

# The files clang-tidy compiles: the changed sources, and for each changed header its own source or
# else the nearest source that includes it (through other headers when no source does directly).
todo = {u for u in units if u in changed}
texts = {}


def text(path):
    if path not in texts:
        with open(path, encoding="utf-8", errors="replace") as f:
            texts[path] = f.read()
    return texts[path]


tracked = [os.path.join(root, f) for f in git("ls-files").splitlines() if cxx(f)]


def includers(header):
    name = re.compile(r'^\s*#\s*include\s*"([^"]*/)?' + re.escape(os.path.basename(header)) + '"', re.M)
    return [f for f in tracked if f != header and os.path.isfile(f) and name.search(text(f))]


# Every file: every source, and the headers through them.
for header in sorted(h for h in changed if h.endswith(".h") and start is not None):
    if header[:-2] + ".cpp" in units:
        todo.add(header[:-2] + ".cpp")
        continue
    seen, level, found = {header}, [header], None
    while level and found is None:
        following = []
        for h in level:
            for f in includers(h):
                if f in units:
                    found = f
                    break
                if f.endswith(".h") and f not in seen:
                    seen.add(f)
                    following.append(f)
            if found:
                break
        level = following
    if found:
        todo.add(found)
    else:
        print(f"no compiled file includes {os.path.relpath(header, root)}: not checked")

headers = "|".join(re.escape(h) for h in sorted(changed) if h.endswith(".h")) or "^$"
result = subprocess.run(
    ["xargs", "-0", f"-P{len(os.sched_getaffinity(0))}", "-n4", "clang-tidy", "-p", build, "--quiet",
     "--checks=-*,readability-identifier-naming", f"--header-filter={headers}"],
    input="\0".join(sorted(todo)), capture_output=True, text=True, cwd=root)
finding = re.compile(r"^(/[^:]+):(\d+):(\d+): (warning|error): (.*)$")
seen, bad = set(), 0
for line in result.stdout.splitlines():
    m = finding.match(line)
    if not m or m.group(1) not in changed or line in seen:
        continue
    seen.add(line)
    print(os.path.relpath(m.group(1), root) + line[len(m.group(1)):])
    bad += 1
if result.returncode != 0 and bad == 0:
    print(result.stdout[-4000:] + result.stderr[-4000:])
    print("clang-tidy failed")
    sys.exit(1)
print(f"names: {bad} findings in {len(todo)} compiled files")
sys.exit(1 if bad else 0)
EOF
