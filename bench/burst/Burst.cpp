// Starts the real program against a server on loopback that sends, right after the program has
// connected, a burst of game lines (100,000 lines of about 55 characters of typical game text, a
// few percent naming one of the highlights below), and reports the lines per second from the first
// byte of the burst sent until the program has shown the last line. Cases: plain, to the story;
// spread, the same lines in blocks of 10 over 100 stream windows in turn; with 1,000 highlights in
// the player's settings file; with 100 stream windows open (the lines to the story); and, when it
// is installed, TinTin++ (/usr/games/tt++, the terminal client) in the same round against the same
// lines with the same 1,000 highlights, for comparison. Beside the rate, each run gives the share
// of its time that the program and the display server worked. Report only: nothing here fails on a
// figure. Targets: at least 500,000 lines/s plain, at least 50 times TinTin++ with the highlights,
// at least 250,000 lines/s with 100 stream windows, spread or not. Run it on a desktop with a
// window manager, on cores of its own:
//   taskset -c 6,7 scripts/on-desktop.sh build/bench/burst/bench_burst
// (KESTRANE_BENCH_LINES the lines of a burst, KESTRANE_BENCH_ROUNDS the rounds, default 5,
// KESTRANE_BENCH_CASES "plain spread highlights windows tintin" the cases, KESTRANE_BENCH_PROGRAM
// another build of the program, KESTRANE_BENCH_BEFORE an earlier build to run beside it: each case
// of each round runs both builds, one after the other, the first of them in turns, so that the
// load of the machine falls on both alike).
//
// The burst starts once the program has settled (its splash gone, its window placed and drawn), as
// a player's program has when a burst comes. When the last line has shown: the burst ends with a marker line and a tag
// that sets the main window's title. The program handles the lines in the order they come, so the title changes once
// every line before it went to its window; the bench hears of the title through the window's
// property events, then presses "z" and Return at once, and the time is taken when that command
// reaches the server: the program is answering the player again, and the story, which paints at
// most once a frame, draws its last lines within a frame. The time the title changed is reported
// too, in brackets.
// TinTin++ sends a line back from an #action on the marker line. The cores given with taskset are
// shared with whatever else the machine runs there; runs vary with that load.
// The program finds a burst that comes after a quiet spell at its next pump tick, up to 20 ms after
// the first byte (nothing wakes it sooner): a whole plain burst takes about 100 ms, so that alone
// moves a round's rate by up to a fifth; compare medians of alternating rounds, not single runs.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/BurstLines.h"
#include "bench/support/DisplayServer.h"
#include "bench/support/ProgramClock.h"
#include "bench/support/ProgramHome.h"
#include "bench/support/SettledProgram.h"
#include "bench/support/Spread.h"
#include "bench/support/TinTinRun.h"
#include "e2e/support/ChildProcess.h"
#include "e2e/support/LoopbackServer.h"
#include "e2e/support/XWindows.h"

namespace {

using kestrane::bench::Clock;
using kestrane::bench::cpuSeconds;
using kestrane::bench::secondsSince;
using kestrane::bench::waitFor;
using namespace std::chrono_literals;
using kestrane::e2e::LoopbackServer;

using Highlight = kestrane::bench::BurstHighlight;
using kestrane::bench::kTinTin;
constexpr int kStreamWindows = kestrane::bench::kBurstStreamWindows;

std::string streamWindows() {
  std::string lines;
  for (int i = 0; i < kStreamWindows; ++i) {
    const std::string id = "w" + std::to_string(i);
    lines += "<streamWindow id=\"" + id + "\" title=\"W" + std::to_string(i) + "\"/><pushStream id=\"" + id +
             "\"/>text " + std::to_string(i) + "<popStream/>\r\n";
  }
  return lines;
}

struct Timing {
  std::optional<double> handled;      // the title showed
  std::optional<double> answered;     // the typed command came
  std::optional<double> busy;         // the program's CPU time over that time: below 1, it waited
  std::optional<double> displayBusy;  // the display server's CPU time over that time
};

// "z" and Return pressed and let go at once, as a fast typist's keys come (the players' keys of the
// end-to-end tests wait between keys, which would be most of what is timed here).
void typeAtOnce(::Display* display) {
  for (const KeySym key : {XK_z, XK_Return}) {
    const KeyCode code = ::XKeysymToKeycode(display, key);
    ::XTestFakeKeyEvent(display, code, True, CurrentTime);
    ::XTestFakeKeyEvent(display, code, False, CurrentTime);
  }
  ::XFlush(display);
}

enum class Case { Plain, Spread, Highlights, Windows };

Timing runProgram(kestrane::e2e::XWindows& x, const std::string& programPath, Case which, const std::string& lines,
                  const std::vector<Highlight>& named, std::chrono::seconds patience) {
  Timing timing;
  const kestrane::bench::ProgramHome home;
  if (!home.made()) return timing;
  {
    const std::filesystem::path folder = std::filesystem::path(home.path()) / "config/kestrane/BENCH";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "bench.xml", std::ios::binary)
        << kestrane::bench::burstSettingsFile(which == Case::Highlights ? named : std::vector<Highlight>{});
  }
  LoopbackServer server;
  {
    kestrane::e2e::ChildProcess::Options options = home.programOptions(server.port());
    // The splash of the end-to-end tests' length: the burst waits for it to go.
    options.environment.emplace_back("KESTRANE_SPLASH_MILLIS", "500");
    kestrane::e2e::ChildProcess program(programPath, options);
    const auto report = [&](const char* what) { home.report(what); };
    // The greeting; then the player's settings and what is open before the burst.
    if (!waitFor([&] { return server.received("/XML") || !program.running(); }, 20s) || !server.received("/XML")) {
      report("no greeting from the program");
      return timing;
    }
    std::string before =
        "<mode id=\"GAME\"/>\r\n<playerID id=\"bench\"/><settingsInfo instance=\"BENCH\" crc=\"0\"/>\r\n";
    if (which == Case::Windows || which == Case::Spread) before += streamWindows();
    server.send(before + "<app char=\"Bench\" title=\"Bench Ready\"/>\r\n");
    std::optional<unsigned long> main;
    if (!waitFor([&] { return (main = x.findWindow("Bench Ready")).has_value() || !program.running(); }, patience) ||
        !program.running()) {
      report("the program did not get ready");
      return timing;
    }
    // The burst comes to the window a player sees: the splash gone, the window placed and drawn.
    if (!kestrane::bench::waitUntilSettled(home, program.pid(), patience)) {
      report("the program did not settle");
      return timing;
    }
    // The title is watched through the window's property events, not by asking the server in a
    // loop, which would take the program's display server from it.
    ::Display* display = x.display();
    ::XSelectInput(display, *main, PropertyChangeMask);
    ::XSync(display, False);
    const std::size_t mark = server.receivedSize();
    const std::optional<pid_t> displayServer = kestrane::bench::displayServerPid(display);
    const std::optional<double> cpuBefore = cpuSeconds(program.pid());
    const std::optional<double> displayBefore = displayServer ? cpuSeconds(*displayServer) : std::nullopt;
    const Clock::time_point start = Clock::now();
    server.send(lines);

    Clock::time_point nextKey = start;
    while (secondsSince(start) < static_cast<double>(patience.count()) && program.running()) {
      if (!timing.handled) {
        pollfd events{ConnectionNumber(display), POLLIN, 0};
        ::poll(&events, 1, 2);
        bool changed = false;
        while (::XPending(display) > 0) {
          ::XEvent event;
          ::XNextEvent(display, &event);
          changed = changed || event.type == PropertyNotify;
        }
        if (changed && x.titleOf(*main) == "Burst Done") timing.handled = secondsSince(start);
        continue;
      }
      if (server.received("\n<c>z\n", mark)) {
        timing.answered = secondsSince(start);
        const std::optional<double> cpuAfter = cpuSeconds(program.pid());
        if (cpuBefore && cpuAfter) timing.busy = (*cpuAfter - *cpuBefore) / *timing.answered;
        const std::optional<double> displayAfter = displayServer ? cpuSeconds(*displayServer) : std::nullopt;
        if (displayBefore && displayAfter) timing.displayBusy = (*displayAfter - *displayBefore) / *timing.answered;
        break;
      }
      if (Clock::now() >= nextKey) {
        typeAtOnce(display);
        nextKey = Clock::now() + 100ms;
      }
      std::this_thread::sleep_for(200us);
    }
    if (!timing.answered) report("no answer after the burst");
    program.terminate();
    if (!waitFor([&] { return !program.running(); }, 10s)) std::fprintf(stderr, "the program did not end\n");
  }
  return timing;
}

std::string rates(const std::vector<double>& values) {
  return kestrane::bench::spread(values, "min %9.0f  median %9.0f  max %9.0f", "not seen");
}

std::string shares(const std::vector<double>& values) {
  return kestrane::bench::spread(values, "%3.0f%% / %3.0f%% / %3.0f%%", "not seen");
}

// A program the bench runs: its label in the report and its file.
struct Build {
  std::string label;
  std::string path;
};

// What the runs of one case with one build gave.
struct Figures {
  std::vector<double> answered;  // lines/s
  std::vector<double> handled;   // lines/s
  std::vector<double> busy;      // percent
  std::vector<double> displayBusy;
};

}  // namespace

int main() {
  kestrane::e2e::XWindows x;
  if (!x.open()) {
    std::fprintf(stderr, "bench_burst: no display (run under scripts/on-desktop.sh)\n");
    return 1;
  }
  int count = 100000;
  if (const char* given = std::getenv("KESTRANE_BENCH_LINES"); given != nullptr && std::atoi(given) > 0)
    count = std::atoi(given);
  int rounds = 5;
  if (const char* given = std::getenv("KESTRANE_BENCH_ROUNDS"); given != nullptr && std::atoi(given) > 0)
    rounds = std::atoi(given);
  std::vector<std::string> cases{"plain", "spread", "highlights", "windows", "tintin"};
  if (const char* chosen = std::getenv("KESTRANE_BENCH_CASES")) {
    cases.clear();
    std::istringstream in(chosen);
    for (std::string name; in >> name;) cases.push_back(name);
  }
  const bool tintin = ::access(kTinTin, X_OK) == 0;
  const std::chrono::seconds patience(120);
  const char* chosenProgram = std::getenv("KESTRANE_BENCH_PROGRAM");
  std::vector<Build> builds;
  if (const char* before = std::getenv("KESTRANE_BENCH_BEFORE"); before != nullptr && *before != '\0')
    builds.push_back({"before", before});
  builds.push_back({builds.empty() ? "" : "now", chosenProgram != nullptr ? chosenProgram : KESTRANE_PROGRAM});

  const std::vector<Highlight> named = kestrane::bench::burstHighlights();
  const std::string lines = kestrane::bench::burstLines(count, named, false);
  const std::string spreadLines = kestrane::bench::burstLines(count, named, true);
  std::printf(
      "a burst of %d lines (%.1f MB) (targets: plain 500,000 lines/s, highlights 50 x TinTin++, "
      "%d stream windows 250,000 lines/s)\n",
      count, static_cast<double>(lines.size()) / 1e6, kStreamWindows);
  for (const Build& build : builds)
    std::printf("%s%s%s\n", build.label.c_str(), build.label.empty() ? "" : ": ", build.path.c_str());
  if (!tintin) std::printf("TinTin++ is not installed (%s): its case is skipped\n", kTinTin);
  std::fflush(stdout);

  // One untimed run of each build first, of a whole burst: the first program on a new display
  // server waits on that server's first-time work (whichever case came first ran at a third of the
  // rate), which a player's desktop has long done. A short one left the first timed round idle a
  // third of its burst, at half the rate of the rounds after it.
  for (const Build& build : builds) runProgram(x, build.path, Case::Plain, lines, named, patience);

  // By case, then by build's label.
  std::map<std::string, std::map<std::string, Figures>> figures;
  for (int round = 1; round <= rounds; ++round) {
    std::map<std::string, double> thisRound;
    for (const std::string& name : cases) {
      if (name == "tintin") {
        if (!tintin) continue;
        const std::optional<double> seconds = kestrane::bench::runTinTin(lines, named, patience).seconds;
        if (!seconds) {
          std::printf("round %d %-11s no answer within %lld s\n", round, name.c_str(),
                      static_cast<long long>(patience.count()));
          continue;
        }
        thisRound[name] = count / *seconds;
        figures[name][""].answered.push_back(thisRound[name]);
        std::printf("round %d %-11s %7.3f s  %9.0f lines/s\n", round, name.c_str(), *seconds, thisRound[name]);
        std::fflush(stdout);
        continue;
      }
      const Case which = name == "highlights" ? Case::Highlights
                         : name == "windows"  ? Case::Windows
                         : name == "spread"   ? Case::Spread
                                              : Case::Plain;
      // The builds take turns at going first, so that neither always follows the other.
      std::vector<Build> order = builds;
      if (round % 2 == 0) std::reverse(order.begin(), order.end());
      for (const Build& build : order) {
        const Timing t = runProgram(x, build.path, which, which == Case::Spread ? spreadLines : lines, named, patience);
        Figures& f = figures[name][build.label];
        const std::string label = (name + " " + build.label).substr(0, 18);
        if (!t.answered) {
          std::printf("round %d %-18s no answer within %lld s\n", round, label.c_str(),
                      static_cast<long long>(patience.count()));
          continue;
        }
        if (t.handled) f.handled.push_back(count / *t.handled);
        const double rate = count / *t.answered;
        f.answered.push_back(rate);
        if (build.label != "before") thisRound[name] = rate;
        std::printf("round %d %-18s %7.3f s  %9.0f lines/s", round, label.c_str(), *t.answered, rate);
        if (t.busy) {
          f.busy.push_back(*t.busy * 100);
          std::printf("  program busy %3.0f%%", *t.busy * 100);
        }
        if (t.displayBusy) {
          f.displayBusy.push_back(*t.displayBusy * 100);
          std::printf("  display server busy %3.0f%%", *t.displayBusy * 100);
        }
        std::printf("\n");
        std::fflush(stdout);
      }
    }
    if (thisRound.contains("highlights") && thisRound.contains("tintin"))
      std::printf("round %d highlights / TinTin++: %.1f\n", round, thisRound["highlights"] / thisRound["tintin"]);
    std::fflush(stdout);
  }
  std::printf(
      "lines/s until the command typed after the burst came (the title showing, in brackets), and the share of that "
      "time the program and the display server worked (min / median / max):\n");
  for (const std::string& name : cases) {
    for (const auto& [label, f] : figures[name]) {
      const std::string title = (name + " " + label).substr(0, 18);
      std::printf("  %-18s %s\n  %-18s (%s)\n", title.c_str(), rates(f.answered).c_str(), "", rates(f.handled).c_str());
      if (!f.busy.empty() || !f.displayBusy.empty())
        std::printf("  %-18s program busy %s, display server busy %s\n", "", shares(f.busy).c_str(),
                    shares(f.displayBusy).c_str());
    }
  }
  return 0;
}
