// From bytes received to laid-out lines in the story window, headless with the fixed-width
// measurer: the game link's corpus handed to the link's received-data entry in reads of 8 KiB,
// cut into lines and dispatched to the tag handlers, each paragraph rendered, highlighted and laid
// out in its window, the scroll-back trimmed. Automation's hooks are installed as the program
// installs them, so every line goes through the highlight pass (with the settings' table, empty
// here). One thread: run it pinned to one core. Reports lines per second with a scroll-back of
// 10,000 and of 100,000 lines (the targets: at least 2,000,000 a second at both), and the heap
// bytes each stored line costs (target: at most 150 for a line of about 55 characters, plain and
// the corpus). Report only.
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/link_ingest/LinkCorpus.h"
#include "kestrane/automation/hooks/AutomationInstallation.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/link/streams/ScrollBack.h"
#include "kestrane/link/streams/ScrollTextWindow.h"
#include "kestrane/link/streams/StreamRegistry.h"
#include "kestrane/link/streams/StreamWindows.h"
#include "kestrane/platform/Clock.h"
#include "kestrane/platform/Services.h"

namespace {

using kestrane::ScrollTextWindow;

// Lines as a server sends them, each ending in CR LF.
std::string serverBytes(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& l : lines) {
    bytes += l;
    bytes += "\r\n";
  }
  return bytes;
}

// Hands the bytes to the link in reads of 8 KiB, rounds times over.
void feed(const std::string& bytes, std::size_t rounds) {
  constexpr std::size_t kChunk = 8192;
  kestrane::ServerInterface& link = kestrane::ServerInterface::instance();
  for (std::size_t r = 0; r < rounds; ++r) {
    for (std::size_t at = 0; at < bytes.size(); at += kChunk)
      link.dataReceived(bytes.data() + at, std::min(kChunk, bytes.size() - at));
  }
}

void linkInMarkupMode() {
  kestrane::ServerInterface& link = kestrane::ServerInterface::instance();
  link.reset();
  link.setMarkupMode(true);
}

// The story window as the program makes it, 640 by 320 pixels (no window side: nothing is shown),
// and the window the pushed lines go to.
ScrollTextWindow* storyWindow() {
  ScrollTextWindow* story = kestrane::createStoryWindow();
  story->resizeTo(640, 320);
  const std::string thoughts = "<streamWindow id='thoughts' title='Thoughts'/>\r\n";
  kestrane::ServerInterface::instance().dataReceived(thoughts.data(), thoughts.size());
  return story;
}

std::size_t heapInUse() { return mallinfo2().uordblks; }

double linesPerSecond(const kestrane::bench::LinkCorpus& corpus, std::size_t scrollBack, std::size_t rounds) {
  kestrane::StreamWindowsInstallation streams;
  linkInMarkupMode();
  ScrollTextWindow* story = storyWindow();
  story->setScrollBackLimit(static_cast<int>(scrollBack));
  // Full scroll-back first, so that every measured line also trims one.
  while (story->view().lineCount() < scrollBack) feed(corpus.bytes, 1);
  const std::size_t laidOutBefore = story->view().firstLineSequence() + story->view().lineCount();
  const auto start = std::chrono::steady_clock::now();
  feed(corpus.bytes, rounds);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double lines = static_cast<double>(corpus.lines) * static_cast<double>(rounds);
  const std::size_t laidOut = story->view().firstLineSequence() + story->view().lineCount() - laidOutBefore;
  std::printf(
      "scroll-back %7zu lines: %9.0f server lines/s (%.0f lines in %.3f s; %zu lines laid out in smain, "
      "%zu stored)\n",
      scrollBack, lines / seconds, lines, seconds, laidOut, story->view().lineCount());
  kestrane::StreamRegistry::destroyInstance();
  return lines / seconds;
}

// Heap bytes per stored line once a scroll-back of that many lines is full of these lines.
double bytesPerLine(const std::string& bytes, std::size_t scrollBack, const char* what) {
  kestrane::StreamWindowsInstallation streams;
  linkInMarkupMode();
  ScrollTextWindow* story = storyWindow();
  story->setScrollBackLimit(static_cast<int>(scrollBack));
  malloc_trim(0);
  const std::size_t before = heapInUse();
  while (story->view().lineCount() < scrollBack) feed(bytes, 1);
  const std::size_t after = heapInUse();
  const double perLine = static_cast<double>(after - before) / static_cast<double>(story->view().lineCount());
  std::printf("heap per stored line, %s: %.0f bytes (%zu lines, %zu paragraphs)\n", what, perLine,
              story->view().lineCount(), story->view().paragraphCount());
  kestrane::StreamRegistry::destroyInstance();
  return perLine;
}

}  // namespace

// bench_stream_ingest [ROUNDS]: the corpus is fed ROUNDS times at each size (25 unless given; a
// count or two under callgrind, where two counts' difference gives the instructions a line).
int main(int argc, char** argv) {
  const std::size_t rounds = argc > 1 ? std::max<std::size_t>(1, std::strtoul(argv[1], nullptr, 10)) : 25;
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  kestrane::platform::Services::instance().install(
      std::shared_ptr<kestrane::platform::TimerService>(std::make_shared<kestrane::platform::NoTimers>()));
  // As the program does: automation first, then the settings store that fills its highlight table.
  kestrane::AutomationInstallation automation;
  kestrane::Settings::instance();
  const kestrane::bench::LinkCorpus& corpus = kestrane::bench::linkCorpus();
  std::printf("the link's corpus: %lld lines, %.1f bytes a line on average; %zu highlight entries\n",
              static_cast<long long>(corpus.lines),
              static_cast<double>(corpus.bytes.size()) / static_cast<double>(corpus.lines) - 2,
              automation.highlights().size());
  linesPerSecond(corpus, 10000, 1);  // warm-up
  const double small = linesPerSecond(corpus, 10000, rounds);
  const double large = linesPerSecond(corpus, 100000, rounds);
  std::printf("target: at least 2,000,000 lines/s at both sizes; 100,000 against 10,000: %.2f\n", large / small);

  std::vector<std::string> plain;
  for (std::size_t i = 0; i < 8192; ++i) {
    std::string line = "The lantern gleams quietly over line " + std::to_string(i) + " of the market";
    line.resize(55, '.');
    plain.push_back(line);
  }
  bytesPerLine(serverBytes(plain), 100000, "plain lines of 55 characters");
  bytesPerLine(corpus.bytes, 100000, "the link's corpus");
  std::printf("target: at most 150 bytes a stored line of about 55 characters, plain and the corpus\n");
  return 0;
}
