// Handing a web address to the browser through xdg-open: the answer says whether a browser could
// be started at all, and what xdg-open says of its end a moment later whether one took the page,
// so that the player can be told when none can.
#include "kestrane/platform/WebPages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "kestrane/platform/Services.h"
#include "support/kestrane/platform/FakeClock.h"
#include "support/kestrane/platform/StandInOpener.h"

namespace kestrane::platform {
namespace {

class WebPages : public ::testing::Test {
 protected:
  WebPages() { Services::instance().installClockAndTimers(clock); }

  // Looks at the opener on the timers until it has nothing more to say, or the time to listen
  // for it is over.
  void listen() {
    for (std::int64_t waited = 0; clock->runningTimers() > 0 && waited <= XdgWebPages::kListenMillis;
         waited += XdgWebPages::kLookMillis) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      clock->advance(XdgWebPages::kLookMillis);
    }
  }

  ServicesScope scope;
  std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
  XdgWebPages pages;
  int noBrowser = 0;
  std::function<void()> told = [this] { ++noBrowser; };
};

TEST_F(WebPages, WithoutXdgOpenNoBrowserCanBeStartedAndTheAnswerSaysSo) {
  StandInOpener none("kestrane-web", StandInOpener::Path::Only);
  EXPECT_FALSE(pages.open("http://127.0.0.1:9/tides.html", told));
  EXPECT_EQ(clock->runningTimers(), 0U);
}

TEST_F(WebPages, WithXdgOpenTheAddressGoesToItAsOneArgument) {
  StandInOpener opener("kestrane-web", StandInOpener::Path::Only);
  opener.install();
  ASSERT_TRUE(pages.open("https://a.example/x?y=1&z=$(id) \"q\"", told));
  EXPECT_EQ(opener.opened(), "https://a.example/x?y=1&z=$(id) \"q\"\nend\n");
  EXPECT_FALSE(pages.open("file:///etc/passwd", told));
  listen();
  EXPECT_EQ(noBrowser, 0);
}

// xdg-open ends with 3 when the desktop names no browser, 4 when the browser it started failed.
TEST_F(WebPages, AnOpenerThatFindsNoBrowserIsHeardOfAMomentLater) {
  for (const int status : {3, 4}) {
    StandInOpener opener("kestrane-web", StandInOpener::Path::Only);
    opener.install(status);
    noBrowser = 0;
    ASSERT_TRUE(pages.open("https://a.example/", told)) << status;
    listen();
    EXPECT_EQ(noBrowser, 1) << status;
    EXPECT_EQ(clock->runningTimers(), 0U) << status;
  }
}

}  // namespace
}  // namespace kestrane::platform
