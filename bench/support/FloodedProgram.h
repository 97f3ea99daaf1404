#pragma once
// The real program against a server on loopback that sends a flood right after the greeting, as a
// hostile server does, and then a line that sets the main window's title to kFloodReady. Timed:
// how soon that title shows (the program has taken the whole flood), how soon a command the player
// types then reaches the server, the CPU the idle program uses afterwards, and how long it takes to
// end on SIGTERM. For the benches of floods; each figure is none when it did not come in time.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/ProgramClock.h"
#include "bench/support/ProgramHome.h"
#include "e2e/support/ChildProcess.h"
#include "e2e/support/LoopbackServer.h"
#include "e2e/support/Player.h"
#include "e2e/support/XWindows.h"

namespace kestrane::bench {

inline constexpr const char* kFloodReady = "Flood Ready";

struct FloodFigures {
  std::optional<double> shown;    // from the flood's first line until its last has shown
  std::optional<double> answer;   // from the flood's first line until a typed command arrives
  std::optional<double> idleCpu;  // share of one core
  std::optional<double> end;      // from SIGTERM until the program has ended
};

struct FloodOptions {
  std::chrono::seconds patience{60};
  bool typeAfter = true;    // type a command once the flood has shown, and time its arrival
  bool measureIdle = true;  // then take the idle program's CPU over a few seconds
};

// The flood's lines (each ending in "\r\n") end with the ready title; the mode and a prompt
// around them.
inline std::string floodWithReadyTitle(const std::string& lines) {
  return "<mode id=\"GAME\"/>\r\n" + lines + "<prompt time=\"1\">&gt;</prompt>\r\n<app char=\"Bench\" title=\"" +
         kFloodReady + "\"/>\r\n";
}

// One run of the program (in a fresh home) against the flood (as floodWithReadyTitle makes it).
inline FloodFigures runFlood(e2e::XWindows& x, const std::string& programPath, const std::string& flood,
                             const FloodOptions& options) {
  using namespace std::chrono_literals;
  FloodFigures figures;
  const ProgramHome home;
  if (!home.made()) return figures;
  {
    e2e::Player player(x.display());
    e2e::LoopbackServer server;
    e2e::ChildProcess program(programPath, home.programOptions(server.port()));
    const double patience = static_cast<double>(options.patience.count());

    // The greeting, then the flood at once.
    const Clock::time_point greeted = Clock::now();
    while (!server.received("/XML") && secondsSince(greeted) < 20 && program.running())
      std::this_thread::sleep_for(1ms);
    if (!server.received("/XML")) {
      const std::string status =
          "no greeting from the program; status " + std::to_string(program.waitForExit(5s).value_or(-1));
      home.report(status.c_str());
    } else {
      const Clock::time_point start = Clock::now();
      server.send(flood);

      // The last line shows in the main window's title; then the player types until a command gets through.
      Clock::time_point nextKey = start;
      while (secondsSince(start) < patience && program.running()) {
        if (!figures.shown && x.findWindow(kFloodReady)) {
          figures.shown = secondsSince(start);
          if (!options.typeAfter) break;
        }
        if (figures.shown && server.received("\n<c>z")) {
          figures.answer = secondsSince(start);
          break;
        }
        if (figures.shown && Clock::now() >= nextKey) {
          player.type("z\n");
          nextKey = Clock::now() + 200ms;
        }
        std::this_thread::sleep_for(figures.shown ? 2ms : 5ms);
      }

      // Idle once the windows are drawn.
      if (options.measureIdle && figures.shown) {
        std::this_thread::sleep_for(5s);
        const auto before = cpuSeconds(program.pid());
        const Clock::time_point idle = Clock::now();
        std::this_thread::sleep_for(3s);
        const auto after = cpuSeconds(program.pid());
        if (before && after) figures.idleCpu = (*after - *before) / secondsSince(idle);
      }
    }

    // The program says "quit" as it ends, and a server closes the connection then.
    const Clock::time_point ending = Clock::now();
    program.terminate();
    while (secondsSince(ending) < patience) {
      if (program.waitForExit(10ms)) {
        figures.end = secondsSince(ending);
        break;
      }
      if (server.received("\n<c>quit")) server.close();
    }
  }
  return figures;
}

// "1.23 s", or "over N s" for a figure that did not come.
inline std::string floodSeconds(const std::optional<double>& value, std::chrono::seconds patience) {
  if (!value) return "over " + std::to_string(patience.count()) + " s";
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", *value);
  return text;
}

// The counts in the environment variable (numbers apart by spaces), or the defaults.
inline std::vector<int> floodCounts(const char* variable, std::vector<int> defaults) {
  const char* chosen = std::getenv(variable);
  if (chosen == nullptr) return defaults;
  std::vector<int> counts;
  std::istringstream in(chosen);
  for (int n = 0; in >> n;)
    if (n > 0) counts.push_back(n);
  return counts;
}

// The program KESTRANE_BENCH_PROGRAM names (another build), or the one built here.
inline std::string floodProgram(const char* built) {
  const char* chosen = std::getenv("KESTRANE_BENCH_PROGRAM");
  return chosen != nullptr ? chosen : built;
}

// KESTRANE_BENCH_PATIENCE's seconds, or a minute.
inline std::chrono::seconds floodPatience() {
  const char* given = std::getenv("KESTRANE_BENCH_PATIENCE");
  return given != nullptr && std::atoi(given) > 0 ? std::chrono::seconds(std::atoi(given)) : std::chrono::seconds(60);
}

}  // namespace kestrane::bench
