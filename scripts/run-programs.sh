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


def command_of(run, extra):
    command = [run["program"]] + run["args"] + extra
    if run["kind"] == "wx":
        command = [os.path.join(root, "scripts", "on-desktop.sh")] + command
    return command


def environment_of(run):
    run_env = dict(env, **dict(e.split("=", 1) for e in run["environment"]))
    if run["kind"] != "plain":
        run_env["ASAN_OPTIONS"] = without_strict_strings(run_env.get("ASAN_OPTIONS", ""))
    return run_env


def start(run):
    command = command_of(run, [] if run["kind"] == "e2e" else ["--gtest_shuffle", f"--gtest_random_seed={seed}"])
    run["command"] = " ".join(run["environment"] + command)
    run["log"] = os.path.join(logs, run["name"] + ".log")
    out = open(run["log"], "w")
    run["process"] = subprocess.Popen(command, cwd=os.path.join(build, "tests"), env=environment_of(run), stdout=out,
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

# The end-to-end tests drive real windows under a window manager, and the window-side ("wx")
# programs real windows on a desktop of their own: on a loaded machine one can miss its moment.
# The tests such a program failed run once more, alone (after every other program has ended), in
# the same way as the first time (a wx program on a new desktop of its own). A test that passes
# then is reported as flaky and does not fail the run. Nothing is run again, and so nothing
# forgiven, when the program did not end with its failures listed (a crash, a signal, the time
# limit) or when anything in its log says that a program did not end in order (tests/e2e/EndToEnd.h)
# or that a sanitizer found a fault, even outside the failed tests (a leak report comes after the
# last test); the run once more is held to the same.
RUN_AGAIN = ("e2e", "wx")
NEVER_FLAKY = re.compile(r"the program did not end in order|ERROR: (Address|Leak|Thread|Memory)Sanitizer|"
                         r"runtime error:|UndefinedBehaviorSanitizer")
# A GoogleTest program that ran to its end with failing tests exits with 1.
GTEST_FAILED = 1


def failed_tests(text):
    return sorted({n for n in re.findall(r"^\[  FAILED  \] ([^\s,]+)", text, re.M) if "." in n})


def why_not_again(run, code, text):
    # None when the failed tests of the run may run once more.
    report = NEVER_FLAKY.search(text)
    if report:
        return f"its log says \"{report.group(0)}\""
    if run.get("timed out"):
        return f"ended after {LIMIT} s"
    if code != GTEST_FAILED or not re.search(r"^\[  FAILED  \] \d+ tests?, listed below", text, re.M):
        return f"exit {code}: the program did not run to its end"
    return None


forgiven = 0
for run in [r for r in bad if r["kind"] in RUN_AGAIN]:
    with open(run["log"], encoding="utf-8", errors="replace") as f:
        text = f.read()
    names = failed_tests(text)
    why = why_not_again(run, run["process"].returncode, text)
    if why or not names:
        print(f"not run again: {run['name']} ({why or 'no failed test named'})" +
              (f": {' '.join(names)}" if names else ""), flush=True)
        continue
    # Each shard of the end-to-end program runs its own failures: the run once more is not sharded.
    environment = [e for e in run["environment"] if not e.startswith("GTEST_")]
    again_run = dict(run, environment=environment)
    command = command_of(again_run, ["--gtest_filter=" + ":".join(names)])
    print(f"again, alone: {run['name']}: {' '.join(names)}\n    {' '.join(environment + command)}", flush=True)
    started = time.monotonic()
    again = subprocess.Popen(command, cwd=os.path.join(build, "tests"), env=environment_of(again_run),
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, errors="replace",
                             stdin=subprocess.DEVNULL, start_new_session=True)
    try:
        output = again.communicate(timeout=LIMIT)[0]
    except subprocess.TimeoutExpired:
        os.killpg(again.pid, signal.SIGKILL)
        again.communicate()
        print(f"    still fails: ended after {LIMIT} s", flush=True)
        continue
    seconds = time.monotonic() - started
    ok = re.search(r"^\[  PASSED  \] (\d+) tests?\.", output, re.M)
    report = NEVER_FLAKY.search(output)
    if again.returncode == 0 and ok and int(ok.group(1)) == len(names) and not report:
        for name in names:
            print(f"FLAKY  {name}: failed once, passed alone ({seconds:.0f} s)", flush=True)
        bad.remove(run)
        failed -= len(names)
        passed += len(names)
        forgiven += len(names)
    else:
        why = f"its log says \"{report.group(0)}\"" if report else f"exit {again.returncode}"
        print(f"    still fails ({why}, {seconds:.0f} s):", flush=True)
        print("\n".join("    " + l for l in output.splitlines()[-40:]), flush=True)

for run in bad:
    print(f"again: cd {build}/tests && {run['command']}")
shutil.rmtree(logs, ignore_errors=True)
print(f"seed {seed}")
print(f"tests: {passed} passed ({forgiven} of them flaky: failed once, passed alone), {failed} failed"
      if forgiven else f"tests: {passed} passed, {failed} failed")
sys.exit(1 if bad else 0)
EOF
