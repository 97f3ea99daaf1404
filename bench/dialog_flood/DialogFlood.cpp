// Starts the real program against a server on loopback that sends, right after the greeting, N
// dialogs as a hostile server does (one "openDialog" a line, each of its own id, in the middle of
// the main window), and reports for 1,000, 2,000 and 4,000 dialogs requested: the time to open
// (from the flood's first line until its last, a title line after the dialogs, has shown) and the
// time it takes to end on SIGTERM. Report only: nothing here fails on a figure. Targets: the
// dialogs the program opens (at most its cap) within 1 s of the last line, the end within 6 s, and
// neither growing faster than the dialogs requested. Run it on a desktop with a window manager:
// scripts/on-desktop.sh build/bench/dialog_flood/bench_dialog_flood
// (KESTRANE_BENCH_DIALOGS="1000 4000" chooses the counts, KESTRANE_BENCH_PATIENCE the seconds
// allowed for the opening and for the end, KESTRANE_BENCH_PROGRAM another build of the program).
#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/FloodedProgram.h"

namespace {

std::string dialogs(int count) {
  std::string lines;
  for (int i = 0; i < count; ++i) {
    const std::string k = std::to_string(i);
    lines += "<openDialog id=\"x" + k + "\" title=\"D" + k +
             "\" location=\"center\" width=\"120\" height=\"60\"><d><label id=\"l\" value=\"dialog " + k +
             "\" width=\"100\" height=\"18\"/></d></openDialog>\r\n";
  }
  return lines;
}

}  // namespace

int main() {
  using namespace kestrane::bench;
  kestrane::e2e::XWindows x;
  if (!x.open()) {
    std::fprintf(stderr, "bench_dialog_flood: no display (run under scripts/on-desktop.sh)\n");
    return 1;
  }
  const std::vector<int> counts = floodCounts("KESTRANE_BENCH_DIALOGS", {1000, 2000, 4000});
  FloodOptions options;
  options.patience = floodPatience();
  options.typeAfter = false;
  options.measureIdle = false;
  const std::string programPath = floodProgram(KESTRANE_PROGRAM);
  std::printf("dialogs flooding %s (targets: open within 1 s, end within 6 s)\n", programPath.c_str());
  std::printf("%8s %14s %14s\n", "dialogs", "open", "end");
  std::fflush(stdout);
  for (const int count : counts) {
    const FloodFigures f = runFlood(x, programPath, floodWithReadyTitle(dialogs(count)), options);
    std::printf("%8d %14s %14s\n", count, floodSeconds(f.shown, options.patience).c_str(),
                floodSeconds(f.end, options.patience).c_str());
    std::fflush(stdout);
  }
  return 0;
}
