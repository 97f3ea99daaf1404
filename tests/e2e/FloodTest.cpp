// A server that sends faster than the program can take its lines, for many seconds: the player's
// keys, the paints, the timers and the desktop's signals still come between its lines. Each
// command typed during the flood reaches the server soon (commands go out only on the pump's
// timer, so one that comes shows the timer ran), the command line paints what is typed, a signal
// is answered with the window report, and SIGTERM ends the program in order.
#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "e2e/EndToEnd.h"
#include "e2e/support/FloodLines.h"
#include "e2e/support/FloodServer.h"

namespace kestrane::e2e {
namespace {

constexpr auto kFlood = 10s;
constexpr auto kBetweenCommands = 2s;
// From the Return key to the server: a few of the pump's ticks.
constexpr auto kCommandDelay = 250ms * kSanitizerSlowdown;
constexpr auto kEnding = 6s * kSanitizerSlowdown;

class FloodedWhilePlaying : public EndToEnd, public ::testing::WithParamInterface<FloodKind> {};

TEST_P(FloodedWhilePlaying, KeysPaintsSignalsAndTheEndComeBetweenItsLines) {
  FloodServer flood;
  ASSERT_NE(flood.port(), 0);
  startClient({switchesFor(flood.port())});
  ASSERT_TRUE(flood.greet("<mode id=\"GAME\"/>\n<app char=\"Tester\" title=\"Flood Ready\"/>\n", kPatience))
      << clientErrors();
  ASSERT_TRUE(x.waitForWindow("Flood Ready", kPatience).has_value()) << clientErrors();
  ASSERT_TRUE(clickCommandLine()) << windowsNow();
  const auto settled = report();
  ASSERT_TRUE(settled.has_value());
  const ReportedWindow* line = settled->window("MainInput");
  ASSERT_NE(line, nullptr) << settled->text();
  const ScreenBox lineBox = line->rect;

  flood.startFlood(floodBlock(GetParam()));
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::chrono::milliseconds> delays;
  for (int i = 0; std::chrono::steady_clock::now() - start < kFlood; ++i) {
    std::this_thread::sleep_until(start + i * kBetweenCommands);
    const std::string command = "flood" + std::to_string(i);
    const auto blank = x.digest(lineBox);
    type(command);
    const auto typed = std::chrono::steady_clock::now();
    bool painted = false;
    while (!painted && std::chrono::steady_clock::now() - typed < kCommandDelay) {
      painted = x.digest(lineBox) != blank;
      if (!painted) std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(painted) << "the command line did not paint what was typed: " << command;
    press("Return");
    const auto pressed = std::chrono::steady_clock::now();
    const auto came = flood.lineCame("<c>" + command, 5s);
    ASSERT_TRUE(came.has_value()) << "lost during the flood: " << command << clientErrors();
    delays.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(*came - pressed));
    ASSERT_TRUE(report(2s).has_value()) << "the window report's signal was not answered";
  }
  ASSERT_GE(delays.size(), 5U);
  EXPECT_LE(*std::max_element(delays.begin(), delays.end()), kCommandDelay)
      << "slowest of " << delays.size() << " commands";
  // Faster than the program takes it: the server waited for room most of the time.
  EXPECT_GT(flood.waitedShare(), 0.5) << flood.flooded() << " bytes taken";

  // During the flood.
  expectEndedInOrder(kEnding);
  flood.stopFlood();
}

INSTANTIATE_TEST_SUITE_P(Server, FloodedWhilePlaying, ::testing::ValuesIn(floodKinds()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrane::e2e
