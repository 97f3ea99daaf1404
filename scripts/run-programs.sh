#!/usr/bin/env bash
# Runs every test of a build: each test program whole, in one process, with its tests shuffled by
# one seed (printed, so that a failing order can be played again), so that no test leans on state
# another left behind. The end-to-end tests run once, in order: they share no state in one process
# (each starts programs of its own on a desktop of its own). Each wx program gets a desktop of its
# own (scripts/on-desktop.sh), so programs run side by side, as many at a time as there are cores.
# The end-to-end tests mostly wait on their desktops and programs: they run in four shards
# (GTest's sharding, each test once), side by side with each other and with the other programs.
# The runs come from the build's tests/programs.txt (see kestrane_test_program); ctest runs the
# same tests one process each.
# Usage: scripts/run-programs.sh BUILD_DIR [SEED]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exec python3 - "$root" "$@" <<'EOF'
import os, random, re, shutil, signal, subprocess, sys, tempfile, time

root, build = sys.argv[1], os.path.abspath(sys.argv[2])
seed = int(sys.argv[3]) if len(sys.argv) > 3 else random.randint(1, 99999)
# A program that hangs is ended after this long; the slowest take a few minutes under the
# sanitizers on two cores.
LIMIT = 1800
slots = len(os.sched_getaffinity(0))
E2E_SHARDS = 4

runs = []
with open(os.path.join(build, "tests", "programs.txt"), encoding="utf-8") as f:
    for line in f:
        name, kind, program, environment, args = line.rstrip("\n").split("\t")
        environment = [e for e in environment.split(";") if e]
        arguments = [a for a in args.split(";") if a]
        shards = E2E_SHARDS if kind == "e2e" else 1
        for index in range(shards):
            shard = [f"GTEST_TOTAL_SHARDS={shards}", f"GTEST_SHARD_INDEX={index}"] if shards > 1 else []
            runs.append({"name": name + (f".{index + 1}of{shards}" if shards > 1 else ""), "kind": kind,
                         "program": program, "environment": environment + shard, "args": arguments})
# The longest first, so that two cores are not left with one long program at the end.
order = {"e2e": 0, "wx": 1, "plain": 2}
runs.sort(key=lambda r: order[r["kind"]])

print(f"running {len(runs)} test programs, shuffled with seed {seed} "
      f"(again: scripts/run-programs.sh {build} {seed})", flush=True)
logs = tempfile.mkdtemp(prefix="kestrane-tests.")
env = dict(os.environ, GDK_BACKEND="x11", SDL_AUDIODRIVER="dummy")


def without_strict_strings(options):
    # GTK's style sheet reader calls strspn across the rest of its text for every token; with the
    # sanitizer's strict string checks each call measures that whole text, which made every start
    # of a toolkit program take seconds. Programs without the toolkit keep the strict checks.
    return ":".join(o for o in options.split(":") if o and not o.startswith("strict_string_checks"))


def start(run):
    command = [run["program"]] + run["args"]
    if run["kind"] != "e2e":
        command += ["--gtest_shuffle", f"--gtest_random_seed={seed}"]
    if run["kind"] == "wx":
        command = [os.path.join(root, "scripts", "on-desktop.sh")] + command
    run["command"] = " ".join(run["environment"] + command)
    run["log"] = os.path.join(logs, run["name"] + ".log")
    out = open(run["log"], "w")
    run_env = dict(env, **dict(e.split("=", 1) for e in run["environment"]))
    if run["kind"] != "plain":
        run_env["ASAN_OPTIONS"] = without_strict_strings(run_env.get("ASAN_OPTIONS", ""))
    run["process"] = subprocess.Popen(command, cwd=os.path.join(build, "tests"), env=run_env, stdout=out,
                                      stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL, start_new_session=True)
    out.close()
    run["start"] = time.monotonic()


def weight(run):
    # An end-to-end test runs a display server, a window manager, the program and the game server,
    # but spends most of its time waiting for them: the four shards together take one core, and
    # the other programs run on the rest beside them.
    return 0.25 if run["kind"] == "e2e" else 1


passed = failed = 0
bad = []
waiting, running = list(runs), []
while waiting or running:
    while waiting and sum(weight(r) for r in running) + weight(waiting[0]) <= slots:
        start(waiting[0])
        running.append(waiting.pop(0))
    time.sleep(0.1)
    for run in list(running):
        code = run["process"].poll()
        seconds = time.monotonic() - run["start"]
        if code is None and seconds > LIMIT:
            os.killpg(run["process"].pid, signal.SIGKILL)
            code = run["process"].wait()
            run["timed out"] = True
        if code is None:
            continue
        running.remove(run)
        with open(run["log"], encoding="utf-8", errors="replace") as f:
            text = f.read()
        ok = re.search(r"^\[  PASSED  \] (\d+) tests?\.", text, re.M)
        ko = re.search(r"^\[  FAILED  \] (\d+) tests?, listed below", text, re.M)
        passed += int(ok.group(1)) if ok else 0
        if code == 0 and ok and not ko:
            print(f"ok     {run['name']} ({ok.group(1)} tests, {seconds:.0f} s)", flush=True)
            continue
        failed += int(ko.group(1)) if ko else 1
        bad.append(run)
        why = "ended after %d s" % LIMIT if run.get("timed out") else f"exit {code}"
        print(f"FAILED {run['name']} ({why}, {seconds:.0f} s)", flush=True)
        # Each failure with what it printed (the values compared, the program's own errors), then
        # the log's end, which shows where a program that crashed or hung had got to.
        lines = text.splitlines()
        shown, block = [], 0
        for l in lines:
            if "Failure" in l or "ERROR" in l:
                block = 30
            elif l.startswith("[  FAILED  ]") or l.startswith("[ RUN      ]"):
                block = 0
            if block > 0 or l.startswith("[  FAILED  ]"):
                shown.append(l)
                block -= 1
        print("\n".join(["    " + l for l in shown[:300] + ["..."] + lines[-30:]]), flush=True)

# An end-to-end test drives real windows under a window manager, and on a loaded machine one can
# miss its moment: the tests an end-to-end program failed run once more, alone. A test that passes
# then is reported as flaky and does not fail the run, but only when its first failure was the
# test's own assertion: a crash or signal of the test program, a sanitizer's or leak report, or a
# program that did not end in order (tests/e2e/EndToEnd.h) always fails the run.
NEVER_FLAKY = re.compile(r"the program did not end in order|ERROR: (Address|Leak|Thread|Memory)Sanitizer|"
                         r"runtime error:|UndefinedBehaviorSanitizer")


def test_output(text, name):
    # What the test printed between its RUN line and its end.
    start = text.find(f"[ RUN      ] {name}\n")
    if start < 0:
        return None
    end = re.compile(r"^\[ +(OK|FAILED) +\] " + re.escape(name) + r"\b", re.M).search(text, start)
    return text[start:end.end()] if end else text[start:]


for run in [r for r in bad if r["kind"] == "e2e"]:
    with open(run["log"], encoding="utf-8", errors="replace") as f:
        text = f.read()
    names = sorted({n for n in re.findall(r"^\[  FAILED  \] ([^\s,]+)", text, re.M) if "." in n})
    if not names:
        continue
    # A test program that did not finish (a crash, a signal, the time limit) is not run again.
    if not re.search(r"^\[  FAILED  \] \d+ tests?, listed below", text, re.M):
        continue
    unforgivable = [n for n in names if NEVER_FLAKY.search(test_output(text, n) or "")]
    if unforgivable:
        print(f"not run again (a crash, a report or an end out of order): {' '.join(unforgivable)}", flush=True)
        continue
    print(f"again, alone: {' '.join(names)}", flush=True)
    environment = [e for e in run["environment"] if not e.startswith("GTEST_")]
    try:
        again = subprocess.run([run["program"]] + run["args"] + ["--gtest_filter=" + ":".join(names)],
                               cwd=os.path.join(build, "tests"), capture_output=True, text=True, errors="replace",
                               env=dict(env, **dict(e.split("=", 1) for e in environment)),
                               stdin=subprocess.DEVNULL, timeout=LIMIT)
    except subprocess.TimeoutExpired:
        print(f"    ended after {LIMIT} s", flush=True)
        continue
    ok = re.search(r"^\[  PASSED  \] (\d+) tests?\.", again.stdout, re.M)
    if again.returncode == 0 and ok and int(ok.group(1)) == len(names):
        for name in names:
            print(f"FLAKY  {name}: failed once, passed alone", flush=True)
        bad.remove(run)
        failed -= len(names)
        passed += len(names)
    else:
        print("\n".join("    " + l for l in again.stdout.splitlines()[-40:]), flush=True)

for run in bad:
    print(f"again: cd {build}/tests && {run['command']}")
shutil.rmtree(logs, ignore_errors=True)
print(f"seed {seed}")
print(f"tests: {passed} passed, {failed} failed")
sys.exit(1 if bad else 0)
EOF
