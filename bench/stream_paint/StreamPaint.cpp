// A visible story window under Xvfb with the real fonts: 100,000 lines of the game link's corpus
// handed to the link's received-data entry as the pump does it (reads of 8 KiB for up to half a
// tick of 20 ms, then back to the event loop), until the last line is on the screen. Reports lines
// per second and the number of paints against the number of frames (one each 1/60 s) the run
// lasted (no more paints than frames); then the same with a hundred stream windows open, most of
// them covered. Report only: run it with xvfb-run -a or scripts/on-desktop.sh.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

#include <wx/utils.h>

#include "bench/link_ingest/LinkCorpus.h"
#include "kestrane/core/ui/wx/WxConversions.h"
#include "kestrane/platform/wx/CoveredWindows.h"
#include "tests/kestrane/link/streams/wx/WxStreamsFixture.h"

namespace kestrane::test {
namespace {

class StreamPaint : public WxStreamsFixture {
 protected:
  // The first 100,000 lines of the corpus, repeated as needed.
  static std::string corpusLines(std::int64_t count) {
    const bench::LinkCorpus& corpus = bench::linkCorpus();
    std::string bytes;
    for (std::int64_t lines = 0; lines < count; lines += corpus.lines) {
      if (count - lines >= corpus.lines) {
        bytes += corpus.bytes;
        continue;
      }
      std::size_t end = 0;
      for (std::int64_t i = 0; i < count - lines; ++i) end = corpus.bytes.find('\n', end) + 1;
      bytes.append(corpus.bytes, 0, end);
    }
    return bytes;
  }

  // Hands the bytes to the link as the pump does and waits until the story shows the last of them;
  // prints the lines per second and the paints.
  void feed(const std::string& bytes, std::int64_t lineCount) {
    ServerInterface& link = ServerInterface::instance();
    constexpr std::size_t kRead = 8192;
    const auto halfTick = std::chrono::milliseconds(10);
    const auto storyPaints = [this] { return WxTextAreaWindows::paintCount(story->textArea()); };
    const long paintsBefore = storyPaints();
    const long allBefore = WxTextAreaWindows::paintCount();
    const auto start = std::chrono::steady_clock::now();
    std::size_t at = 0;
    // The story's paints before the last lines were handed to it: any paint after that shows them.
    long paintsBeforeLast = paintsBefore;
    while (at < bytes.size()) {
      const auto tick = std::chrono::steady_clock::now();
      while (at < bytes.size() && std::chrono::steady_clock::now() - tick < halfTick) {
        const std::size_t size = std::min(kRead, bytes.size() - at);
        link.dataReceived(bytes.data() + at, size);
        at += size;
      }
      paintsBeforeLast = storyPaints();
      streamOutput().flushDeferredText();
      wxTheApp->ProcessPendingEvents();
      wxYield();
    }
    // Until the window has painted what came last (often in the last yield already). A paint that
    // does not come within a second is reported and forced, so the run always ends.
    const auto fed = std::chrono::steady_clock::now();
    const auto waitedFor = [&] { return std::chrono::steady_clock::now() - fed; };
    while (storyPaints() == paintsBeforeLast && waitedFor() < std::chrono::seconds(1)) {
      wxTheApp->ProcessPendingEvents();
      wxYield();
    }
    if (storyPaints() == paintsBeforeLast) {
      std::printf("no paint within a second of the last line: one forced, the time includes the wait\n");
      textArea()->Refresh(false);
      textArea()->Update();
      while (storyPaints() == paintsBeforeLast && waitedFor() < std::chrono::seconds(3)) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
      }
      if (storyPaints() == paintsBeforeLast) std::printf("not even a forced paint came: timed to the last line fed\n");
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long paints = storyPaints() - paintsBefore;
    const long all = WxTextAreaWindows::paintCount() - allBefore;
    std::printf("%lld lines in %.3f s: %.0f lines/s\n", static_cast<long long>(lineCount), seconds,
                static_cast<double>(lineCount) / seconds);
    std::printf(
        "paints of smain: %ld, frames: %.1f (target: no more paints than frames); %ld paints of all text "
        "windows; %zu lines stored in smain\n",
        paints, seconds * 60, all, story->view().lineCount());
  }

  static constexpr std::int64_t kLines = 100000;
};

// Target: at least 500,000 lines a second.
TEST_F(StreamPaint, HundredThousandLinesIntoAVisibleStory) {
  ASSERT_TRUE(textArea()->IsShownOnScreen());
  ServerInterface& link = ServerInterface::instance();
  link.setMarkupMode(true);
  const std::string thoughts = "<streamWindow id='thoughts' title='Thoughts'/>\r\n";
  link.dataReceived(thoughts.data(), thoughts.size());
  settle();
  feed(corpusLines(kLines), kLines);
  screenshot("story-paint-bench");
}

// A hundred stream windows in floating frames, most of them covered by others, and the corpus's
// stream lines spread over them all. Target: at least 250,000 lines a second.
TEST_F(StreamPaint, HundredThousandLinesWithAHundredStreamWindows) {
  ASSERT_TRUE(textArea()->IsShownOnScreen());
  ServerInterface& link = ServerInterface::instance();
  link.setMarkupMode(true);
  constexpr int kWindows = 100;
  for (int i = 0; i < kWindows; ++i) {
    const std::string id = "w" + std::to_string(i);
    const std::string open = "<streamWindow id='" + id + "' title='W" + std::to_string(i) + "'/><pushStream id='" + id +
                             "'/>first line<popStream/>\r\n";
    link.dataReceived(open.data(), open.size());
    if (i % 20 == 19) settle();
  }
  settle();
  // How many of them the others cover whole.
  const auto covered = [] {
    int count = 0;
    for (int i = 0; i < kWindows; ++i) {
      const ScrollTextWindow* window = findStreamWindow("sw" + std::to_string(i));
      if (window != nullptr && platform::coveredWhole(windowOf(window->textArea()))) ++count;
    }
    return count;
  };
  std::printf("%d of %d stream windows wholly covered\n", covered(), kWindows);
  std::string bytes = corpusLines(kLines);
  const std::string thoughts = "<pushStream id=\"thoughts\"/>";
  int next = 0;
  std::string spread;
  spread.reserve(bytes.size());
  for (std::size_t at = 0;;) {
    const std::size_t found = bytes.find(thoughts, at);
    spread.append(bytes, at, found == std::string::npos ? std::string::npos : found - at);
    if (found == std::string::npos) break;
    spread += "<pushStream id=\"w" + std::to_string(next++ % kWindows) + "\"/>";
    at = found + thoughts.size();
  }
  const long before = WxTextAreaWindows::paintCount();
  feed(spread, kLines);
  std::printf("%ld paints of all text windows for %d stream windows\n", WxTextAreaWindows::paintCount() - before,
              kWindows);
  screenshot("stream-windows-paint-bench");
}

// The game's usual pace: a few lines each frame under a full story, for two seconds. Reports the
// rows the paints drew from the text for each line that came (a line's height where the text that
// stays moves up as pixels, the window's height where every paint draws all of it) and the
// process time each frame cost.
TEST_F(StreamPaint, AFewLinesAFrameUnderAFullStory) {
  ASSERT_TRUE(textArea()->IsShownOnScreen());
  ServerInterface& link = ServerInterface::instance();
  link.setMarkupMode(true);
  const std::string bytes = corpusLines(400);
  link.dataReceived(bytes.data(), bytes.size());
  settle();
  const std::string lines = corpusLines(3000);
  const long rowsBefore = WxTextAreaWindows::drawnRows(story->textArea());
  const long paintsBefore = WxTextAreaWindows::paintCount(story->textArea());
  const std::clock_t cpuStart = std::clock();
  const auto start = std::chrono::steady_clock::now();
  int frames = 0;
  int fed = 0;
  for (std::size_t at = 0; at < lines.size() && frames < 120; ++frames) {
    // Three lines, then the rest of the frame to the event loop.
    for (int i = 0; i < 3 && at < lines.size(); ++i, ++fed) {
      const std::size_t end = lines.find('\n', at);
      const std::size_t next = end == std::string::npos ? lines.size() : end + 1;
      link.dataReceived(lines.data() + at, next - at);
      at = next;
    }
    const auto frameEnd = start + std::chrono::microseconds(16667) * (frames + 1);
    while (std::chrono::steady_clock::now() < frameEnd) {
      wxTheApp->ProcessPendingEvents();
      wxYield();
      wxMilliSleep(1);
    }
  }
  settle();
  const double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  const long rows = WxTextAreaWindows::drawnRows(story->textArea()) - rowsBefore;
  std::printf(
      "%d lines over %d frames: %ld paints of smain, %.1f rows drawn a line (the view is %d rows), %.2f ms of "
      "process time a frame (sleeps left out)\n",
      fed, frames, WxTextAreaWindows::paintCount(story->textArea()) - paintsBefore, static_cast<double>(rows) / fed,
      story->view().viewHeight(), cpuMs / frames);
}

}  // namespace
}  // namespace kestrane::test
