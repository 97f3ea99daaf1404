// Starts the real program against a server on loopback that sends, right after the greeting, N
// stream windows as a hostile server does ("streamWindow", then a line pushed into it), and
// reports for 100, 2,000 and 20,000 windows: the time to answer (from the first line of the flood
// until a command the player types once the last line has shown reaches the server), the CPU the
// idle program then uses, and the time it takes to end on SIGTERM. Report only: nothing here fails
// on a figure. Targets: 20,000 windows answer within 10 s, the idle program costs as much with
// 5,000 windows as with 20, and it ends within 6 s. Run it on a desktop with a window manager:
// scripts/on-desktop.sh build/bench/stream_window_flood/bench_stream_window_flood
// (KESTRANE_BENCH_WINDOWS="100 2000" chooses the counts, KESTRANE_BENCH_PATIENCE the seconds
// allowed for an answer and for the end, KESTRANE_BENCH_PROGRAM another build of the program).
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
#include "e2e/support/ChildProcess.h"
#include "e2e/support/LoopbackServer.h"
#include "e2e/support/Player.h"
#include "e2e/support/XWindows.h"

namespace {

using kestrane::bench::Clock;
using kestrane::bench::cpuSeconds;
using kestrane::bench::secondsSince;
using namespace std::chrono_literals;

std::string flood(int count) {
  std::string lines = "<mode id=\"GAME\"/>\r\n";
  for (int i = 0; i < count; ++i) {
    const std::string id = "w" + std::to_string(i);
    lines += "<streamWindow id=\"" + id + "\" title=\"W" + std::to_string(i) + "\"/><pushStream id=\"" + id +
             "\"/>text " + std::to_string(i) + "<popStream/>\r\n";
  }
  return lines + "<prompt time=\"1\">&gt;</prompt>\r\n<app char=\"Bench\" title=\"Flood Ready\"/>\r\n";
}

struct Figures {
  std::optional<double> answer;
  std::optional<double> idleCpu;  // share of one core
  std::optional<double> end;
};

Figures runOnce(kestrane::e2e::XWindows& x, const std::string& programPath, const std::string& home, int count,
                std::chrono::seconds patience) {
  Figures figures;
  kestrane::e2e::Player player(x.display());
  kestrane::e2e::LoopbackServer server;
  kestrane::e2e::ChildProcess::Options options;
  options.arguments = {"/GBENCH/H127.0.0.1/P" + std::to_string(server.port()) + "/Kbench-key"};
  options.environment = {
      {"HOME", home}, {"XDG_CONFIG_HOME", home + "/config"}, {"XDG_DATA_HOME", home + "/data"}, {"NO_AT_BRIDGE", "1"}};
  options.outputFile = "/dev/null";
  options.errorFile = home + "/errors.txt";
  kestrane::e2e::ChildProcess program(programPath, options);

  // The greeting, then the flood at once.
  const Clock::time_point greeted = Clock::now();
  while (!server.received("/XML") && secondsSince(greeted) < 20 && program.running()) std::this_thread::sleep_for(1ms);
  if (!server.received("/XML")) {
    std::fprintf(stderr, "no greeting from the program; status %d; it wrote:\n", program.waitForExit(5s).value_or(-1));
    std::ifstream errors(home + "/errors.txt");
    for (std::string line; std::getline(errors, line);) std::fprintf(stderr, "  %s\n", line.c_str());
    return figures;
  }
  const Clock::time_point start = Clock::now();
  server.send(flood(count));

  // The last line shows in the main window's title; then the player types until a command gets through.
  bool shown = false;
  Clock::time_point nextKey = start;
  while (secondsSince(start) < static_cast<double>(patience.count()) && program.running()) {
    if (!shown) shown = x.findWindow("Flood Ready").has_value();
    if (shown && server.received("\n<c>z")) {
      figures.answer = secondsSince(start);
      break;
    }
    if (shown && Clock::now() >= nextKey) {
      player.type("z\n");
      nextKey = Clock::now() + 200ms;
    }
    std::this_thread::sleep_for(shown ? 2ms : 20ms);
  }

  // Idle once the windows are drawn.
  if (figures.answer) {
    std::this_thread::sleep_for(5s);
    const auto before = cpuSeconds(program.pid());
    const Clock::time_point idle = Clock::now();
    std::this_thread::sleep_for(3s);
    const auto after = cpuSeconds(program.pid());
    if (before && after) figures.idleCpu = (*after - *before) / secondsSince(idle);
  }

  // The program says "quit" as it ends, and a server closes the connection then.
  const Clock::time_point ending = Clock::now();
  program.terminate();
  while (secondsSince(ending) < static_cast<double>(patience.count())) {
    if (program.waitForExit(10ms)) {
      figures.end = secondsSince(ending);
      break;
    }
    if (server.received("\n<c>quit")) server.close();
  }
  return figures;
}

std::string seconds(const std::optional<double>& value, std::chrono::seconds patience) {
  if (!value) return "over " + std::to_string(patience.count()) + " s";
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", *value);
  return text;
}

}  // namespace

int main() {
  kestrane::e2e::XWindows x;
  if (!x.open()) {
    std::fprintf(stderr, "bench_stream_window_flood: no display (run under scripts/on-desktop.sh)\n");
    return 1;
  }
  std::vector<int> counts{100, 2000, 20000};
  if (const char* chosen = std::getenv("KESTRANE_BENCH_WINDOWS")) {
    counts.clear();
    std::istringstream in(chosen);
    for (int n = 0; in >> n;)
      if (n > 0) counts.push_back(n);
  }
  std::chrono::seconds patience(60);
  if (const char* given = std::getenv("KESTRANE_BENCH_PATIENCE"); given != nullptr && std::atoi(given) > 0)
    patience = std::chrono::seconds(std::atoi(given));

  const char* chosenProgram = std::getenv("KESTRANE_BENCH_PROGRAM");
  const std::string programPath = chosenProgram != nullptr ? chosenProgram : KESTRANE_PROGRAM;
  std::printf("stream windows flooding %s (targets: 20,000 answer within 10 s, idle CPU as with 20, end within 6 s)\n",
              programPath.c_str());
  std::printf("%8s %14s %14s %14s\n", "windows", "answer", "idle CPU", "end");
  std::fflush(stdout);
  for (const int count : counts) {
    std::string folder = (std::filesystem::temp_directory_path() / "kestrane-bench-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) return 1;
    const Figures f = runOnce(x, programPath, folder, count, patience);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    char cpu[32] = "-";
    if (f.idleCpu) std::snprintf(cpu, sizeof cpu, "%.1f %%", *f.idleCpu * 100);
    std::printf("%8d %14s %14s %14s\n", count, seconds(f.answer, patience).c_str(), cpu,
                seconds(f.end, patience).c_str());
    std::fflush(stdout);
  }
  return 0;
}
