#include <gtest/gtest.h>
#include <wx/dcscreen.h>
#include <wx/evtloop.h>
#include <wx/utils.h>

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "kestrane/platform/Services.h"
#include "kestrane/platform/wx/WxFonts.h"
#include "kestrane/platform/wx/WxTimers.h"
#include "support/kestrane/platform/RecordingDebugOutput.h"
#include "support/kestrane/platform/wx/WxTestApp.h"

namespace kestrane::platform {
namespace {

TEST(WxTimers, RepeatUntilStoppedAndMayStopThemselves) {
  if (!test::wxAvailable()) GTEST_SKIP() << "no display";
  WxTimers timers;
  wxEventLoop loop;
  wxEventLoopActivator active(&loop);
  int ticks = 0;
  bool followed = false;
  TimerService::TimerId repeating = 0;
  repeating = timers.startTimer(5, [&] {
    if (++ticks < 3) return;
    timers.stopTimer(repeating);  // from inside its own callback
    timers.startTimer(5, [&] {
      followed = true;
      loop.Exit();
    });
  });
  // Give up after a generous while rather than hang.
  auto guard = timers.startTimer(10000, [&] { loop.Exit(); });
  loop.Run();
  timers.stopTimer(guard);
  EXPECT_EQ(ticks, 3);
  EXPECT_TRUE(followed);
  EXPECT_GT(timers.tickMillis(), 0);
}

// A timer that stops itself from its callback lets go of what the callback holds (a watcher's
// descriptor, say) as the callback returns, and the stopped timers themselves go in the loop's
// idle time, with no start or stop outside a callback to sweep them.
TEST(WxTimers, ATimerStoppedFromItsOwnCallbackIsReleasedWhenTheCallbackReturns) {
  if (!test::wxAvailable()) GTEST_SKIP() << "no display";
  WxTimers timers;
  wxEventLoop loop;
  wxEventLoopActivator active(&loop);
  constexpr int kTimers = 20;
  std::vector<std::weak_ptr<int>> held;
  std::vector<TimerService::TimerId> ids(kTimers);
  int stopped = 0;
  for (int i = 0; i < kTimers; ++i) {
    auto resource = std::make_shared<int>(i);
    held.push_back(resource);
    ids[i] = timers.startTimer(5, [&timers, &ids, &stopped, i, resource] {
      timers.stopTimer(ids[i]);
      ++stopped;
    });
  }
  const auto released = [&] {
    for (const auto& resource : held) {
      if (!resource.expired()) return false;
    }
    return true;
  };
  bool sawReleased = false;
  timers.startTimer(5, [&] {
    if (stopped < kTimers || !released() || timers.stoppedWaiting() != 0) return;
    sawReleased = true;
    loop.Exit();
  });
  auto guard = timers.startTimer(10000, [&] { loop.Exit(); });
  loop.Run();
  timers.stopTimer(guard);
  EXPECT_EQ(stopped, kTimers);
  EXPECT_TRUE(released());
  EXPECT_TRUE(sawReleased) << timers.stoppedWaiting() << " stopped timers still wait";
}

// A callback that throws is the end of that tick, never of the event loop: the fault goes to the
// debug output and the timers go on as before, deleting stopped timers once no callback runs.
TEST(WxTimers, ACallbackThatThrowsEndsItsTickNotTheLoop) {
  if (!test::wxAvailable()) GTEST_SKIP() << "no display";
  ServicesScope scope;
  auto debug = std::make_shared<RecordingDebugOutput>();
  Services::instance().install(std::shared_ptr<DebugOutput>(debug));
  WxTimers timers;
  wxEventLoop loop;
  wxEventLoopActivator active(&loop);
  TimerService::TimerId failing = 0;
  failing = timers.startTimer(5, [&] {
    timers.stopTimer(failing);
    throw std::runtime_error("the callback broke");
  });
  bool after = false;
  timers.startTimer(20, [&] {
    after = true;
    loop.Exit();
  });
  auto guard = timers.startTimer(10000, [&] { loop.Exit(); });
  loop.Run();
  timers.stopTimer(guard);
  EXPECT_TRUE(after);
  EXPECT_NE(debug->text().find("the callback broke"), std::string::npos) << debug->text();
  // Outside every callback, a stopped timer goes at once, and so do those stopped before.
  EXPECT_EQ(timers.stoppedWaiting(), 0u);
}

// A call asked for when idle comes once, after what is due: a timer due as the loop starts fires
// first. One that throws is written to the debug output and the loop goes on.
TEST(WxTimers, IdleCallsComeOnceAfterDueTimersAndAThrowEndsOnlyThem) {
  if (!test::wxAvailable()) GTEST_SKIP() << "no display";
  ServicesScope scope;
  auto debug = std::make_shared<RecordingDebugOutput>();
  Services::instance().install(std::shared_ptr<DebugOutput>(debug));
  WxTimers timers;
  wxEventLoop loop;
  wxEventLoopActivator active(&loop);
  std::vector<std::string> calls;
  TimerService::TimerId due = 0;
  due = timers.startTimer(1, [&] {
    calls.push_back("timer");
    timers.stopTimer(due);
  });
  timers.callWhenIdle([&] {
    calls.push_back("idle");
    throw std::runtime_error("the idle call broke");
  });
  wxMilliSleep(20);
  timers.startTimer(100, [&] { loop.Exit(); });
  auto guard = timers.startTimer(10000, [&] { loop.Exit(); });
  loop.Run();
  timers.stopTimer(guard);
  EXPECT_EQ(calls, (std::vector<std::string>{"timer", "idle"}));
  EXPECT_NE(debug->text().find("the idle call broke"), std::string::npos) << debug->text();
}

// An idle call that asks for another each time, as a reader does while bytes keep coming, still
// gives the loop back between its calls: a timer fires meanwhile.
TEST(WxTimers, AnIdleCallThatAsksAgainEachTimeLetsTimersFire) {
  if (!test::wxAvailable()) GTEST_SKIP() << "no display";
  ServicesScope scope;
  WxTimers timers;
  wxEventLoop loop;
  wxEventLoopActivator active(&loop);
  int idleCalls = 0;
  bool timerFired = false;
  bool gaveUp = false;
  const auto start = std::chrono::steady_clock::now();
  std::function<void()> readOn = [&] {
    ++idleCalls;
    wxMilliSleep(1);
    if (timerFired) return;
    // Without the timer the loop would never end: give up after a while so that the test fails.
    if (std::chrono::steady_clock::now() - start > std::chrono::seconds(5)) {
      gaveUp = true;
      loop.Exit();
      return;
    }
    timers.callWhenIdle(readOn);
  };
  timers.callWhenIdle(readOn);
  TimerService::TimerId timer = 0;
  timer = timers.startTimer(20, [&] {
    timerFired = true;
    timers.stopTimer(timer);
    loop.Exit();
  });
  loop.Run();
  EXPECT_TRUE(timerFired);
  EXPECT_FALSE(gaveUp);
  EXPECT_GT(idleCalls, 1);
}

TEST(WxFonts, MakesAndMeasuresFonts) {
  if (!test::wxAvailable()) GTEST_SKIP() << "no display";
  WxFonts fonts;
  LogicalFont lf;
  lf.height = -14;
  lf.weight = 700;
  lf.italic = true;
  lf.faceName = "DejaVu Sans";
  auto handle = fonts.createFont(lf);
  ASSERT_NE(handle, nullptr);
  EXPECT_GT(handle->textHeight(), 14);  // the line is taller than the characters
  const wxFont* font = wxFontOf(handle.get());
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->GetNumericWeight(), 700);
  EXPECT_EQ(font->GetStyle(), wxFONTSTYLE_ITALIC);
  LogicalFont back = WxFonts::fromWxFont(*font, lf);
  EXPECT_EQ(back.height, -14);
  EXPECT_EQ(back.weight, 700);
  EXPECT_TRUE(back.italic);
  EXPECT_GT(fonts.screenPixelsPerInchY(), 0);
}

// A height in pixels counts the pixels the windows and the skin are laid out in, which GTK scales
// as a whole (GDK_SCALE; CTest runs this again at twice the scale): at any scale, 16 of them are
// as tall as 12 points on the test display (96 per inch), and the height reads back unchanged.
TEST(WxFonts, HeightsInPixelsAreTheLayoutsPixelsAtAnyScale) {
  if (!test::wxAvailable()) GTEST_SKIP() << "no display";
  WxFonts fonts;
  LogicalFont lf;
  lf.height = -16;
  lf.faceName = "DejaVu Sans";
  const wxFont made = WxFonts::toWxFont(lf);
  const wxFont points(wxFontInfo(12.0).FaceName("DejaVu Sans"));
  wxScreenDC dc;
  dc.SetFont(points);
  EXPECT_EQ(WxFontHandle(made).textHeight(), dc.GetCharHeight());
  EXPECT_EQ(WxFonts::fromWxFont(made, lf).height, -16);
}

}  // namespace
}  // namespace kestrane::platform
