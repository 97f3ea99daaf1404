// A visible story window under Xvfb with the real fonts: 100,000 lines of the game link's corpus
// handed to the link's received-data entry as the pump does it (reads of 8 KiB for up to half a
// tick of 20 ms, then back to the event loop), until the last line is on the screen. Reports lines
// per second and the number of paints against the number of frames (one each 1/60 s) the run
// lasted (the targets: at least 150,000 lines a second, no more paints than frames). Report only:
// run it with xvfb-run -a.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "bench/link_ingest/LinkCorpus.h"
#include "tests/kestrane/link/streams/wx/WxStreamsFixture.h"

namespace kestrane::test {
namespace {

class StreamPaint : public WxStreamsFixture {};

TEST_F(StreamPaint, HundredThousandLinesIntoAVisibleStory) {
  ASSERT_TRUE(textArea()->IsShownOnScreen());
  ServerInterface& link = ServerInterface::instance();
  link.setMarkupMode(true);
  const std::string thoughts = "<streamWindow id='thoughts' title='Thoughts'/>\r\n";
  link.dataReceived(thoughts.data(), thoughts.size());
  settle();

  // The first 100,000 lines of the corpus, repeated as needed.
  const bench::LinkCorpus& corpus = bench::linkCorpus();
  constexpr std::int64_t kLines = 100000;
  std::string bytes;
  for (std::int64_t lines = 0; lines < kLines; lines += corpus.lines) {
    if (kLines - lines >= corpus.lines) {
      bytes += corpus.bytes;
      continue;
    }
    std::size_t end = 0;
    for (std::int64_t i = 0; i < kLines - lines; ++i) end = corpus.bytes.find('\n', end) + 1;
    bytes.append(corpus.bytes, 0, end);
  }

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
  std::printf("%lld lines in %.3f s: %.0f lines/s (target: at least 150,000)\n", static_cast<long long>(kLines),
              seconds, static_cast<double>(kLines) / seconds);
  std::printf(
      "paints of smain: %ld, frames: %.1f (target: no more paints than frames); %ld paints of all text "
      "windows; %zu lines stored in smain\n",
      paints, seconds * 60, all, story->view().lineCount());
  screenshot("story-paint-bench");
}

}  // namespace
}  // namespace kestrane::test
