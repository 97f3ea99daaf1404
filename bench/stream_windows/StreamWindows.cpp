// Stream windows by the thousand on real windows under Xvfb, each in a floating frame as the
// server's tags make them, with the program's own timers. For 20, 200 and 2,000 windows: the time
// the lines take to handle (a "streamWindow" tag and a line pushed into each), what the idle client
// then costs per auto-hide period of 15 ms while the pointer rests on one frame whose auto-hide is
// on (the target: as much for 2,000 windows as for 20, next to nothing: that frame rests too), the time to handle as
// many containers and their "closeContainers", and the heap left after everything is gone. Report only: run it with
// xvfb-run -a or scripts/on-desktop.sh.
#include <malloc.h>
#include <time.h>
#include <wx/event.h>
#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "kestrane/core/ui/wx/WxConversions.h"
#include "kestrane/link/windows/FloatFrame.h"
#include "kestrane/platform/wx/WxTimers.h"
#include "tests/kestrane/link/streams/wx/WxStreamsFixture.h"

namespace kestrane::test {
namespace {

double processSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::size_t heapInUse() { return mallinfo2().uordblks; }

class StreamWindowsBench : public WxStreamsFixture {
 protected:
  void SetUp() override {
    WxStreamsFixture::SetUp();
    // wx as the program sets it up (KestraneApp::OnInit): idle and update-UI events only for the
    // windows that ask. The test program's defaults send both to every window after every timer.
    idleMode_ = wxIdleEvent::GetMode();
    updateUiMode_ = wxUpdateUIEvent::GetMode();
    wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
    wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_SPECIFIED);
    // The program's timers, not the test clock: what the idle client costs is what they cost. The
    // story window goes first and comes again after: its frame started auto-hide's timer on the
    // test clock, which never runs, and the frames of the first round would have waited on it.
    StreamRegistry::instance().deleteAll();
    platform::Services::instance().install(std::shared_ptr<platform::TimerService>(timers_));
    story = createStoryWindow();
    ServerInterface::instance().setMarkupMode(true);
  }
  void TearDown() override {
    StreamRegistry::instance().deleteAll();
    runFor(0.2);
    wxUpdateUIEvent::SetMode(updateUiMode_);
    wxIdleEvent::SetMode(idleMode_);
    WxStreamsFixture::TearDown();
  }

  static void send(const std::string& lines) { ServerInterface::instance().dataReceived(lines.data(), lines.size()); }
  // Runs the event loop for that long (its own loop: with many timers due, a yield would not end).
  static void runFor(double seconds) {
    wxEventLoop loop;
    wxTimer stop;
    stop.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
    stop.StartOnce(static_cast<int>(seconds * 1000));
    loop.Run();
  }

  std::shared_ptr<platform::WxTimers> timers_ = std::make_shared<platform::WxTimers>();
  wxIdleMode idleMode_ = wxIDLE_PROCESS_ALL;
  wxUpdateUIMode updateUiMode_ = wxUPDATE_UI_PROCESS_ALL;
};

TEST_F(StreamWindowsBench, ThousandsOfWindowsAndTheAutoHideTick) {
  std::printf("%8s %14s %22s %18s %18s %12s\n", "windows", "lines (s)", "CPU per 15 ms tick", "container lines (s)",
              "closeContainers (s)", "heap after");
  // KESTRANE_BENCH_WINDOWS="2000" runs only those counts (to profile one).
  std::vector<int> counts{20, 200, 2000};
  if (const char* chosen = std::getenv("KESTRANE_BENCH_WINDOWS")) {
    counts.clear();
    for (std::istringstream in(chosen); in;) {
      int n = 0;
      if (in >> n && n > 0) counts.push_back(n);
    }
  }
  int round = 0;
  for (const int count : counts) {
    ++round;
    const std::size_t heapBefore = heapInUse();
    // The server's lines, with the event loop running between reads as the pump leaves it.
    double handling = 0;
    for (int i = 0; i < count; ++i) {
      const std::string id = "w" + std::to_string(round) + "_" + std::to_string(i);
      const auto start = std::chrono::steady_clock::now();
      send("<streamWindow id='" + id + "' title='W'/><pushStream id='" + id + "'/>a line<popStream/>\r\n");
      handling += since(start);
      if (i % 50 == 49) runFor(0.02);
    }
    runFor(1.0);

    // The pointer rests on the newest frame, whose auto-hide is on; then the client idles.
    ScrollTextWindow* newest = findStreamWindow("sw" + std::to_string(round) + "_" + std::to_string(count - 1));
    auto* frame = newest != nullptr ? dynamic_cast<FloatFrame*>(newest->frame()) : nullptr;
    ASSERT_NE(frame, nullptr);
    frame->onMenuCommand(kMenuAutoHide);
    wxUIActionSimulator mouse;
    mouse.MouseMove(windowOf(frame->windowId())->ClientToScreen(wxPoint(60, 10)));
    runFor(1.0);
    // Auto-hide has run: the frame under the pointer is open and, like every other, at rest (a
    // frame that never ticked would still be awake).
    std::size_t awake = 0;
    for (const FloatFrame* f : FloatFrame::frames()) awake += f->autoHideAwake() ? 1 : 0;
    ASSERT_EQ(awake, 0u);
    ASSERT_TRUE(frame->isExpanded());
    const double cpuStart = processSeconds();
    const auto idle = std::chrono::steady_clock::now();
    runFor(3.0);
    const double perTick = (processSeconds() - cpuStart) / (since(idle) / 0.015);

    // As many containers made, filled and deleted.
    double containers = 0;
    for (int i = 0; i < count; ++i) {
      const std::string id = "c" + std::to_string(round) + "_" + std::to_string(i);
      const auto start = std::chrono::steady_clock::now();
      send("<container id='" + id + "' title='C'/><inv id='" + id + "'>an item</inv>\r\n");
      containers += since(start);
      if (i % 50 == 49) runFor(0.02);
    }
    runFor(0.5);
    auto start = std::chrono::steady_clock::now();
    send("<closeContainers/>\r\n");
    const double closing = since(start);
    runFor(0.5);
    StreamRegistry::instance().deleteAll();
    runFor(0.5);
    story = createStoryWindow();
    runFor(0.5);
    const long long heapAfter = static_cast<long long>(heapInUse()) - static_cast<long long>(heapBefore);

    std::printf("%8d %14.3f %19.3f ms %18.3f %18.3f %9.1f MB\n", count, handling, perTick * 1000, containers, closing,
                static_cast<double>(heapAfter) / 1e6);

    std::fflush(stdout);
  }
}

}  // namespace
}  // namespace kestrane::test
