// Opening a file with the desktop's application: the path reaches the opener as one argument,
// byte for byte, whatever it holds, and nothing in it is run. A stand-in "xdg-open" first in PATH
// writes down the arguments it was given.
#include "kestrane/platform/DesktopFiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "kestrane/platform/Services.h"
#include "support/kestrane/platform/FakeClock.h"
#include "support/kestrane/platform/StandInOpener.h"

namespace kestrane::platform {
namespace {

namespace fs = std::filesystem;

class DesktopFiles : public ::testing::Test {
 protected:
  DesktopFiles() { opener_.install(); }
  std::string opened() const { return opener_.opened(); }

 private:
  StandInOpener opener_{"kestrane-desktop", StandInOpener::Path::First};
};

TEST_F(DesktopFiles, ThePathIsOneArgumentAndNothingInItRuns) {
  const std::string marker = (fs::temp_directory_path() / ("kestrane-ran-" + std::to_string(::getpid()))).string();
  const std::string path = "/tmp/a walk; touch " + marker + " $(touch " + marker + ") \"`x`\".bvl";
  ASSERT_TRUE(openWithDesktop(path));
  EXPECT_EQ(opened(), path + "\nend\n");
  EXPECT_FALSE(fs::exists(marker));
}

TEST_F(DesktopFiles, ANameThatLooksLikeAnOptionStaysAFileAndUnusablePathsAreRefused) {
  ASSERT_TRUE(openWithDesktop("--help.bvl"));
  EXPECT_EQ(opened(), "./--help.bvl\nend\n");
  EXPECT_FALSE(openWithDesktop(""));
  EXPECT_FALSE(openWithDesktop(std::string("a\0b", 3)));
}

// The opener's end comes through the timers, ticked here until it has been seen (or long after).
class DesktopOpenerEnd : public ::testing::Test {
 protected:
  DesktopOpenerEnd() { Services::instance().installClockAndTimers(clock_); }
  bool failsLater(int status) {
    StandInOpener opener{"kestrane-opener-end-" + std::to_string(status), StandInOpener::Path::Only};
    opener.install(status);
    bool failed = false;
    EXPECT_TRUE(openWithDesktop("/tmp/walk.bvl", [&failed] { failed = true; }));
    EXPECT_EQ(opener.opened(), "/tmp/walk.bvl\nend\n");
    for (int i = 0; i < 100 && clock_->runningTimers() > 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      clock_->advance(100);
    }
    EXPECT_EQ(clock_->runningTimers(), 0u) << "the opener's end was seen and the watch stopped";
    return failed;
  }

 private:
  ServicesScope scope_;
  std::shared_ptr<FakeClock> clock_ = std::make_shared<FakeClock>();
};

TEST_F(DesktopOpenerEnd, AnOpenerThatEndsInFailureIsToldAfterwardsAndOneThatSucceedsIsNot) {
  EXPECT_TRUE(failsLater(3));
  EXPECT_FALSE(failsLater(0));
}

TEST_F(DesktopOpenerEnd, WithoutAnOpenerTheOpeningFailsAtOnce) {
  StandInOpener none{"kestrane-no-opener", StandInOpener::Path::Only};
  bool failedLater = false;
  EXPECT_FALSE(openWithDesktop("/tmp/walk.bvl", [&failedLater] { failedLater = true; }));
  EXPECT_FALSE(failedLater);
}

}  // namespace
}  // namespace kestrane::platform
