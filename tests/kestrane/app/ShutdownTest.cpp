// The end of the client: the bounded wait for the server, and a fault once everything is gone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <exception>
#include <string>

#include "kestrane/app/ShutdownFaults.h"
#include "kestrane/app/ShutdownWait.h"

namespace kestrane {
namespace {

struct WaitCase {
  bool held;
  int closesAfterPumps;  // -1: the server never closes
  std::int64_t waited;
  int pumps;
};

TEST(ShutdownWait, IsBoundedWhateverTheServerDoes) {
  const WaitCase cases[] = {
      {true, -1, 3000 + 1000, 30},  // never closes: 30 pumps, then the grace second
      {true, 4, 400 + 1000, 4},     // closes after the fourth pump
      {true, 0, 1000, 0},           // closed already when the wait begins
      {false, 0, 0, 0},             // was never connected
  };
  for (const WaitCase& c : cases) {
    int pumps = 0;
    std::int64_t slept = 0;
    const ShutdownWaitSteps steps{[&] { return c.closesAfterPumps < 0 || pumps < c.closesAfterPumps; },
                                  [&](std::int64_t millis) { slept += millis; }, [&] { ++pumps; }, nullptr};
    EXPECT_EQ(waitForServerToClose(c.held, steps), c.waited);
    EXPECT_EQ(slept, c.waited);
    EXPECT_EQ(pumps, c.pumps);
  }
}

TEST(ShutdownWait, CountsTheTimeItsPumpsTakeOnTheClock) {
  // A server that floods the program while it waits: each pump takes in 400 ms of lines.
  std::int64_t now = 0;
  int pumps = 0;
  const ShutdownWaitSteps steps{[] { return true; }, [&](std::int64_t millis) { now += millis; },
                                [&] {
                                  ++pumps;
                                  now += 400;
                                },
                                [&] { return now; }};
  waitForServerToClose(true, steps);
  EXPECT_EQ(pumps, 6);
  EXPECT_EQ(now, 6 * 500 + 1000);
}

TEST(ShutdownFaultsDeathTest, AFaultAfterTheTearDownIsReportedOnceAndEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        installShutdownFaultHandler();
        std::raise(SIGSEGV);
      },
      ::testing::ExitedWithCode(1), ::testing::Eq(std::string("Error: global unhandled exception\n")));
  EXPECT_EXIT(
      {
        installShutdownFaultHandler();
        std::terminate();
      },
      ::testing::ExitedWithCode(1), ::testing::Eq(std::string("Error: global unhandled exception\n")));
}

}  // namespace
}  // namespace kestrane
