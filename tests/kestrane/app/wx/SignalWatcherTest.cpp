// Signals answered on the UI thread: the handler only marks the signal, dispatch (or the event
// loop, woken by the watcher) runs the callback there, once however often the signal came
// meanwhile, and the signal's old disposition comes back when the watcher goes.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/utils.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "kestrane/app/wx/SignalWatcher.h"
#include "support/kestrane/platform/wx/WxTestApp.h"

namespace kestrane::test {
namespace {

TEST(SignalWatcher, ASignalRunsItsCallbackOnceAtTheNextDispatchAndTheOldDispositionComesBack) {
  ASSERT_TRUE(wxAvailable()) << "no display (run under xvfb-run -a)";
  struct sigaction before {};
  ::sigaction(SIGUSR2, nullptr, &before);
  {
    SignalWatcher watcher;
    int usr2 = 0, hup = 0;
    watcher.watch(SIGUSR2, [&] { ++usr2; });
    watcher.watch(SIGHUP, [&] { ++hup; });
    watcher.dispatch();
    EXPECT_EQ(usr2, 0);
    std::raise(SIGUSR2);
    std::raise(SIGUSR2);
    EXPECT_EQ(usr2, 0) << "the handler itself runs nothing";
    watcher.dispatch();
    watcher.dispatch();
    EXPECT_EQ(usr2, 1);
    EXPECT_EQ(hup, 0);
    // The event loop hands it over by itself.
    std::raise(SIGHUP);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (hup == 0 && std::chrono::steady_clock::now() < end) {
      wxTheApp->ProcessPendingEvents();
      wxYield();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(hup, 1);
  }
  struct sigaction after {};
  ::sigaction(SIGUSR2, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

}  // namespace
}  // namespace kestrane::test
