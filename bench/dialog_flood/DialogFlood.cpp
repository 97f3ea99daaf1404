// Starts the real program against a server on loopback that sends, right after the greeting, N
// dialogs as a hostile server does (one "openDialog" a line, each of its own id, in the middle of
// the main window), and reports for 1,000, 2,000 and 4,000 dialogs requested: the time to open
// (from the flood's first line until its last, a title line after the dialogs, has shown) and the
// time it takes to end on SIGTERM. Then the same for 100 dialogs of 5,000 labels each. Report
// only: nothing here fails on a figure. Targets: the dialogs the program opens (at most its cap)
// within 1 s of the last line, the end within 6 s, and neither growing faster than the dialogs or
// controls requested. Run it on a desktop with a window manager:
// scripts/on-desktop.sh build/bench/dialog_flood/bench_dialog_flood
// (KESTRANE_BENCH_DIALOGS="1000 4000" chooses the counts of dialogs, KESTRANE_BENCH_LABELS="5000"
// the labels in each of the 100 dialogs of the second table, an empty list skipping a table;
// KESTRANE_BENCH_PATIENCE the seconds allowed for the opening and for the end,
// KESTRANE_BENCH_PROGRAM another build of the program).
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

// The dialogs of many labels each, in rows over the dialog, with the debug window open (so that the
// program writes out its debug lines, as when a game's developer plays).
std::string dialogsOfLabels(int dialogs, int labels) {
  std::string lines = "<streamWindow id=\"debug\" title=\"Debug\" location=\"center\"/>\r\n";
  for (int k = 0; k < dialogs; ++k) {
    lines += "<openDialog id=\"h" + std::to_string(k) + "\" title=\"Many " + std::to_string(k) +
             "\" location=\"center\" width=\"600\" height=\"400\"><d>";
    for (int n = 0; n < labels; ++n) {
      lines += "<label id=\"l" + std::to_string(n) + "\" value=\"L" + std::to_string(n) +
               "\" width=\"40\" height=\"12\" left=\"" + std::to_string(n % 14 * 42) + "\" top=\"" +
               std::to_string(n / 14 * 14) + "\"/>";
    }
    lines += "</d></openDialog>\r\n";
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
  const std::vector<int> labels = floodCounts("KESTRANE_BENCH_LABELS", {5000});
  if (labels.empty()) return 0;
  std::printf("100 dialogs of many labels (targets: the end within 6 s)\n");
  std::printf("%8s %14s %14s\n", "labels", "open", "end");
  std::fflush(stdout);
  for (const int count : labels) {
    const FloodFigures f = runFlood(x, programPath, floodWithReadyTitle(dialogsOfLabels(100, count)), options);
    std::printf("%8d %14s %14s\n", count, floodSeconds(f.shown, options.patience).c_str(),
                floodSeconds(f.end, options.patience).c_str());
    std::fflush(stdout);
  }
  return 0;
}
