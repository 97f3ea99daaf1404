// Starts the real program against a server on loopback that, once the program is ready, writes
// one kind of line back to back for a while, faster than the program can take them (the kinds of
// tests/e2e/support/FloodLines.h: plain text, simple tags, stream switches and prompts, lines
// through the tree, keep-alive escapes). Meanwhile a command is typed every half second, its keys
// pressed at once as a fast typist's come, and the time from its Return to its arrival at the
// server is taken. Reports, for each kind, that delay (min / median / max), how many commands took
// longer than 50 ms or never came, and the lines per second the program took (the flood's bytes
// that left the server, over the flood's time); then the same over every command of every kind.
// Report only: nothing here fails on a figure. Target: every command within 50 ms. Run it on a
// desktop with a window manager, on cores of its own:
//   taskset -c 6,7 scripts/on-desktop.sh build/bench/flood/bench_flood
// (KESTRANE_BENCH_SECONDS the flood's length, default 10; KESTRANE_BENCH_ROUNDS the rounds of all
// kinds, default 3; KESTRANE_BENCH_CASES the kinds by name; KESTRANE_BENCH_PROGRAM another build of
// the program; KESTRANE_BENCH_BEFORE an earlier build to run beside it, each kind of each round
// with both builds, the first of them in turns).
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/ProgramClock.h"
#include "bench/support/ProgramHome.h"
#include "bench/support/Spread.h"
#include "e2e/support/ChildProcess.h"
#include "e2e/support/FloodLines.h"
#include "e2e/support/FloodServer.h"
#include "e2e/support/XWindows.h"

namespace {

using kestrane::bench::Clock;
using kestrane::bench::secondsSince;
using kestrane::bench::waitFor;
using kestrane::e2e::FloodKind;
using kestrane::e2e::FloodServer;
using namespace std::chrono_literals;

// The command's keys pressed and let go at once, then Return.
void typeAtOnce(::Display* display, const std::string& text) {
  std::vector<KeySym> keys;
  for (const char c : text) keys.push_back(c >= '0' && c <= '9' ? XK_0 + (c - '0') : XK_a + (c - 'a'));
  keys.push_back(XK_Return);
  for (const KeySym key : keys) {
    const KeyCode code = ::XKeysymToKeycode(display, key);
    ::XTestFakeKeyEvent(display, code, True, CurrentTime);
    ::XTestFakeKeyEvent(display, code, False, CurrentTime);
  }
  ::XFlush(display);
}

// The longest a command may take from its Return to the server.
constexpr double kTargetMillis = 50;

struct Result {
  std::vector<double> delays;  // milliseconds, one per command that came
  int lost = 0;
  double linesPerSecond = 0;
  std::optional<double> ended;  // seconds from SIGTERM, during the flood, to the program's end
};

int slowerThanTarget(const std::vector<double>& delays) {
  return static_cast<int>(std::count_if(delays.begin(), delays.end(), [](double d) { return d > kTargetMillis; }));
}

// A program the bench runs: its label in the report and its file.
struct Build {
  std::string label;
  std::string path;
};

Result runKind(kestrane::e2e::XWindows& x, const std::string& programPath, const FloodKind& kind,
               std::chrono::seconds length) {
  Result result;
  const kestrane::bench::ProgramHome home;
  if (!home.made()) return result;
  {
    FloodServer server;
    kestrane::e2e::ChildProcess program(programPath, home.programOptions(server.port()));
    if (!server.greet("<mode id=\"GAME\"/>\n<app char=\"Bench\" title=\"Flood Ready\"/>\n", 20s) ||
        !waitFor([&] { return x.findWindow("Flood Ready").has_value() || !program.running(); }, 60s) ||
        !program.running()) {
      home.report("the program did not get ready");
      return result;
    }
    // The splash goes and the command line takes the keys.
    std::this_thread::sleep_for(5s);
    const std::string block = kestrane::e2e::floodBlock(kind);
    const double linesInBlock = static_cast<double>(std::count(block.begin(), block.end(), '\n'));
    server.startFlood(block);
    const Clock::time_point start = Clock::now();
    for (int i = 0; Clock::now() - start < length; ++i) {
      std::this_thread::sleep_until(start + 500ms * (i + 1));
      const std::string command = "c" + std::to_string(i);
      typeAtOnce(x.display(), command);
      const Clock::time_point pressed = Clock::now();
      const auto came = server.lineCame("<c>" + command, 5s);
      if (!came) {
        ++result.lost;
        continue;
      }
      result.delays.push_back(std::chrono::duration<double, std::milli>(*came - pressed).count());
    }
    result.linesPerSecond =
        static_cast<double>(server.flooded()) / static_cast<double>(block.size()) * linesInBlock / secondsSince(start);
    const Clock::time_point asked = Clock::now();
    program.terminate();
    if (program.waitForExit(30s)) result.ended = secondsSince(asked);
    server.stopFlood();
  }
  return result;
}

}  // namespace

int main() {
  kestrane::e2e::XWindows x;
  if (!x.open()) {
    std::fprintf(stderr, "bench_flood: no display (run under scripts/on-desktop.sh)\n");
    return 1;
  }
  std::chrono::seconds length(10);
  if (const char* given = std::getenv("KESTRANE_BENCH_SECONDS"); given != nullptr && std::atoi(given) > 0)
    length = std::chrono::seconds(std::atoi(given));
  int rounds = 3;
  if (const char* given = std::getenv("KESTRANE_BENCH_ROUNDS"); given != nullptr && std::atoi(given) > 0)
    rounds = std::atoi(given);
  std::vector<std::string> chosen;
  if (const char* names = std::getenv("KESTRANE_BENCH_CASES")) {
    std::istringstream in(names);
    for (std::string name; in >> name;) chosen.push_back(name);
  }
  const char* chosenProgram = std::getenv("KESTRANE_BENCH_PROGRAM");
  std::vector<Build> builds;
  if (const char* before = std::getenv("KESTRANE_BENCH_BEFORE"); before != nullptr && *before != '\0')
    builds.push_back({"before", before});
  builds.push_back({builds.empty() ? "" : "now", chosenProgram != nullptr ? chosenProgram : KESTRANE_PROGRAM});
  std::printf("floods of %lld s, %d rounds; a command typed every 0.5 s (target: each within %.0f ms)\n",
              static_cast<long long>(length.count()), rounds, kTargetMillis);
  for (const Build& build : builds)
    std::printf("%s%s%s\n", build.label.c_str(), build.label.empty() ? "" : ": ", build.path.c_str());
  std::printf("%-6s %-25s %-30s %7s %5s %14s %10s\n", "round", "kind", "key to server min/median/max", "> 50 ms",
              "lost", "lines/s taken", "SIGTERM");
  std::fflush(stdout);
  // Every command's delay, and the commands lost, of each build.
  std::map<std::string, std::vector<double>> delays;
  std::map<std::string, int> lost;
  for (int round = 1; round <= rounds; ++round) {
    for (const FloodKind& kind : kestrane::e2e::floodKinds()) {
      if (!chosen.empty() && std::find(chosen.begin(), chosen.end(), kind.name) == chosen.end()) continue;
      std::vector<Build> order = builds;
      if (round % 2 == 0) std::reverse(order.begin(), order.end());
      for (const Build& build : order) {
        const Result r = runKind(x, build.path, kind, length);
        char ended[32] = "not ended";
        if (r.ended) std::snprintf(ended, sizeof ended, "%.2f s", *r.ended);
        const std::string name = std::string(kind.name) + (build.label.empty() ? "" : " " + build.label);
        std::printf("%-6d %-25s %-30s %7d %5d %14.0f %10s\n", round, name.c_str(),
                    kestrane::bench::spread(r.delays, "%6.1f / %6.1f / %6.1f ms", "none came").c_str(),
                    slowerThanTarget(r.delays), r.lost, r.linesPerSecond, ended);
        std::fflush(stdout);
        delays[build.label].insert(delays[build.label].end(), r.delays.begin(), r.delays.end());
        lost[build.label] += r.lost;
      }
    }
  }
  std::printf("every command of every kind:\n");
  for (const Build& build : builds) {
    const std::vector<double>& all = delays[build.label];
    std::printf("  %-7s %zu came, %s; %d over %.0f ms, %d lost\n", build.label.empty() ? "" : build.label.c_str(),
                all.size(), kestrane::bench::spread(all, "%.1f / %.1f / %.1f ms", "none came").c_str(),
                slowerThanTarget(all), kTargetMillis, lost[build.label]);
  }
  return 0;
}
