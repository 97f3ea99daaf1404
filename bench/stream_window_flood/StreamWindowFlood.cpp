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
#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/FloodedProgram.h"

namespace {

std::string streamWindows(int count) {
  std::string lines;
  for (int i = 0; i < count; ++i) {
    const std::string id = "w" + std::to_string(i);
    lines += "<streamWindow id=\"" + id + "\" title=\"W" + std::to_string(i) + "\"/><pushStream id=\"" + id +
             "\"/>text " + std::to_string(i) + "<popStream/>\r\n";
  }
  return lines;
}

}  // namespace

int main() {
  using namespace kestrane::bench;
  kestrane::e2e::XWindows x;
  if (!x.open()) {
    std::fprintf(stderr, "bench_stream_window_flood: no display (run under scripts/on-desktop.sh)\n");
    return 1;
  }
  const std::vector<int> counts = floodCounts("KESTRANE_BENCH_WINDOWS", {100, 2000, 20000});
  FloodOptions options;
  options.patience = floodPatience();
  const std::string programPath = floodProgram(KESTRANE_PROGRAM);
  std::printf("stream windows flooding %s (targets: 20,000 answer within 10 s, idle CPU as with 20, end within 6 s)\n",
              programPath.c_str());
  std::printf("%8s %14s %14s %14s\n", "windows", "answer", "idle CPU", "end");
  std::fflush(stdout);
  for (const int count : counts) {
    const FloodFigures f = runFlood(x, programPath, floodWithReadyTitle(streamWindows(count)), options);
    char cpu[32] = "-";
    if (f.idleCpu) std::snprintf(cpu, sizeof cpu, "%.1f %%", *f.idleCpu * 100);
    std::printf("%8d %14s %14s %14s\n", count, floodSeconds(f.answer, options.patience).c_str(), cpu,
                floodSeconds(f.end, options.patience).c_str());
    std::fflush(stdout);
  }
  return 0;
}
