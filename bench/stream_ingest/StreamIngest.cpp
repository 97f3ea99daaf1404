// From bytes received to laid-out lines in the story window, headless with the fixed-width
// measurer: the seeded corpus joined into one stream of bytes, read in chunks of 8 KiB, cut into
// lines and dispatched as the game link does, each paragraph rendered and laid out, the
// scroll-back trimmed. Reports lines per second with a scroll-back of 10,000 and of 100,000 lines
// (the targets: at least 1,000,000 a second, the same at both), and the heap bytes each stored
// line costs (target: at most 300 for a line of about 55 characters). Report only.
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/stream_ingest/StreamCorpus.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/link/streams/ScrollBack.h"
#include "kestrane/link/streams/ScrollTextWindow.h"
#include "kestrane/link/streams/StreamRegistry.h"
#include "kestrane/link/streams/StreamWindows.h"
#include "kestrane/platform/Services.h"
#include "support/kestrane/link/streams/ServerLineStandIn.h"

namespace {

using kestrane::ScrollTextWindow;

// Nothing here waits for time: timers are taken and never fire.
class IdleTimers : public kestrane::platform::TimerService {
 public:
  TimerId startTimer(std::int64_t, std::function<void()>) override { return ++last_; }
  void stopTimer(TimerId) override {}

 private:
  TimerId last_ = 0;
};

// The bytes of the corpus, as the connection delivers them, with each line's end.
std::string corpusBytes(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& l : lines) {
    bytes += l;
    bytes += '\n';
  }
  return bytes;
}

// Feeds bytes in chunks, cutting complete lines out of them; returns the lines delivered.
class LineFeed {
 public:
  std::size_t receive(std::string_view chunk) {
    std::size_t lines = 0;
    pending_.append(chunk);
    std::size_t start = 0;
    for (std::size_t end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n', start)) {
      kestrane::test::deliverServerLine(std::string_view(pending_).substr(start, end - start), true);
      ++lines;
      start = end + 1;
    }
    pending_.erase(0, start);
    return lines;
  }

 private:
  std::string pending_;
};

std::size_t feed(const std::string& bytes, std::size_t rounds) {
  constexpr std::size_t kChunk = 8192;
  LineFeed reader;
  std::size_t lines = 0;
  for (std::size_t r = 0; r < rounds; ++r) {
    for (std::size_t at = 0; at < bytes.size(); at += kChunk)
      lines += reader.receive(std::string_view(bytes).substr(at, kChunk));
  }
  return lines;
}

// The story window as the program makes it, 640 by 320 pixels (no window side: nothing is shown),
// and the window the pushed lines go to.
ScrollTextWindow* storyWindow() {
  ScrollTextWindow* story = kestrane::createStoryWindow();
  story->resizeTo(640, 320);
  kestrane::test::deliverServerLine("<streamWindow id='thoughts' title='Thoughts'/>");
  return story;
}

std::size_t heapInUse() { return mallinfo2().uordblks; }

double linesPerSecond(const std::string& bytes, std::size_t scrollBack, std::size_t measuredRounds) {
  kestrane::StreamWindowsInstallation streams;
  ScrollTextWindow* story = storyWindow();
  story->setScrollBackLimit(static_cast<int>(scrollBack));
  // Full scroll-back first, so that every measured line also trims one.
  while (story->view().lineCount() < scrollBack) feed(bytes, 1);
  const auto start = std::chrono::steady_clock::now();
  const std::size_t lines = feed(bytes, measuredRounds);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("scroll-back %7zu lines: %9.0f lines/s (%zu lines in %.3f s, %zu stored)\n", scrollBack,
              static_cast<double>(lines) / seconds, lines, seconds, story->view().lineCount());
  kestrane::StreamRegistry::instance().reset();
  return static_cast<double>(lines) / seconds;
}

// Heap bytes per stored line once a scroll-back of that many lines is full of these lines.
double bytesPerLine(const std::vector<std::string>& lines, std::size_t scrollBack, const char* what) {
  kestrane::StreamWindowsInstallation streams;
  ScrollTextWindow* story = storyWindow();
  story->setScrollBackLimit(static_cast<int>(scrollBack));
  const std::string bytes = corpusBytes(lines);
  malloc_trim(0);
  const std::size_t before = heapInUse();
  while (story->view().lineCount() < scrollBack) feed(bytes, 1);
  const std::size_t after = heapInUse();
  const double perLine = static_cast<double>(after - before) / static_cast<double>(story->view().lineCount());
  std::printf("heap per stored line, %s: %.0f bytes (%zu lines, %zu paragraphs)\n", what, perLine,
              story->view().lineCount(), story->view().paragraphCount());
  kestrane::StreamRegistry::instance().reset();
  return perLine;
}

}  // namespace

int main() {
  kestrane::platform::Services::instance().install(
      std::shared_ptr<kestrane::platform::TimerService>(std::make_shared<IdleTimers>()));
  kestrane::Settings::instance();
  const std::vector<std::string> corpus = kestrane::bench::streamCorpus(8192);
  std::size_t characters = 0;
  for (const std::string& l : corpus) characters += l.size();
  std::printf("corpus: %zu lines, %.1f bytes a line on average\n", corpus.size(),
              static_cast<double>(characters) / static_cast<double>(corpus.size()));
  const std::string bytes = corpusBytes(corpus);
  // A stream window for the pushed lines.
  linesPerSecond(bytes, 10000, 1);
  const double small = linesPerSecond(bytes, 10000, 120);
  const double large = linesPerSecond(bytes, 100000, 120);
  std::printf("target: at least 1,000,000 lines/s at both sizes; 100,000 against 10,000: %.2f\n", large / small);

  std::vector<std::string> plain;
  for (std::size_t i = 0; i < 8192; ++i) {
    std::string line = "The lantern gleams quietly over line " + std::to_string(i) + " of the market";
    line.resize(55, '.');
    plain.push_back(line);
  }
  bytesPerLine(plain, 100000, "plain lines of 55 characters");
  bytesPerLine(corpus, 100000, "the corpus");
  std::printf("target: at most 300 bytes a stored line of about 55 characters\n");
  return 0;
}
