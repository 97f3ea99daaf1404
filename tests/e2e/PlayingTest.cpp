// The program against the scripted game server, as a player meets it: the login lines, the world
// shown, the command line taking keys, closing the window, and a server that is not there.
#include <chrono>
#include <cstdlib>
#include <thread>

#include "e2e/EndToEnd.h"
#include "kestrane/version.h"

namespace kestrane::e2e {
namespace {

class Playing : public EndToEnd {
 protected:
  // Starts the program against the server and waits for the main window with the title that the
  // server's scenario gives it once the login is through.
  std::optional<unsigned long> playUntil(int port, const std::string& title) {
    startClient({switchesFor(port)});
    if (!client->started()) return std::nullopt;
    return x.waitForWindow(title, kPatience);
  }
};

TEST_F(Playing, TheServerGetsTheKeyAndTheIdentificationLineAndClosingSendsQuitOnce) {
  const int port = startServer("login.scn", {{"VERSION", KESTRANE_VERSION_STRING}});
  ASSERT_NE(port, 0) << serverErrors();
  const auto window = playUntil(port, "Quay Ready");
  ASSERT_TRUE(window.has_value()) << serverErrors() << clientErrors();
  screenshot("login");
  x.requestClose(*window);
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
}

TEST_F(Playing, KeysTypedReachTheServerUpRecallsAndAKeypadKeyPlaysItsMacro) {
  const int port = startServer("typing.scn");
  ASSERT_NE(port, 0) << serverErrors();
  const auto window = playUntil(port, "Typing Ready");
  ASSERT_TRUE(window.has_value()) << serverErrors() << clientErrors();
  // Once the command line stays in one place, the player clicks into the command line and types. (That typing
  // needs no click at all is the walk-through's to show.)
  const auto windows = steadyReport("MainInput");
  ASSERT_TRUE(windows.has_value()) << clientErrors();
  const ReportedWindow* line = windows->window("MainInput");
  ASSERT_NE(line, nullptr) << windows->text();
  click(centreX(line->rect), centreY(line->rect));
  type("look");
  press("Return");
  press("Up");
  press("Return");
  // Keypad 8 walks north in the default key set.
  press("KP_8");
  screenshot("typing");
  x.requestClose(*window);
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
}

class ConnectFailed : public EndToEnd {
 protected:
  // Starts the program against a port nobody listens on and waits for its question.
  std::optional<ScreenBox> question(int port) {
    startClient({switchesFor(port)});
    if (!client->started()) return std::nullopt;
    const auto box = x.waitForWindow("Connect Failed", kPatience);
    if (!box) return std::nullopt;
    // The toolkit maps the box before it settles on its size: wait until the size holds.
    ScreenBox last = x.box(*box);
    for (int steady = 0; steady < 3 && x.findWindow("Connect Failed");) {
      std::this_thread::sleep_for(100ms);
      const ScreenBox now = x.box(*box);
      steady =
          now.x == last.x && now.y == last.y && now.width == last.width && now.height == last.height ? steady + 1 : 0;
      last = now;
    }
    screenshot("connect-failed");
    return last;
  }
  // The box's buttons fill its bottom row: Cancel on the left, Retry on the right. A click that
  // comes before the buttons take input is lost, so it is given again while the box stays.
  void answer(const ScreenBox& box, double buttonShare) {
    const auto end = std::chrono::steady_clock::now() + kPatience;
    do {
      click(box.x + static_cast<int>(box.width * buttonShare), box.y + box.height - 14);
      for (int i = 0; i < 20 && x.findWindow("Connect Failed"); ++i) std::this_thread::sleep_for(100ms);
    } while (x.findWindow("Connect Failed") && std::chrono::steady_clock::now() < end);
  }
};

// The question comes up as the program starts, before the desktop has maximized the main window:
// it stands over the middle of the main window all the same, not in a corner of the screen.
TEST_F(ConnectFailed, TheQuestionStandsOverTheMainWindowAndCancelEndsTheProgram) {
  auto box = question(freePort());
  ASSERT_TRUE(box.has_value()) << clientErrors();
  const auto main = x.findWindow("Kestrane");
  const auto shown = x.findWindow("Connect Failed");
  ASSERT_TRUE(main && shown) << "the main window or the question is not on the screen";
  const auto over = [&] {
    const ScreenBox whole = x.box(*main);
    box = x.box(*shown);
    return std::abs(centreX(*box) - centreX(whole)) <= 40 && std::abs(centreY(*box) - centreY(whole)) <= 40;
  };
  const auto end = std::chrono::steady_clock::now() + kPatience;
  while (!over() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(50ms);
  screenshot("connect-failed-over-the-main-window");
  EXPECT_TRUE(over()) << "the question stands at " << toString(*box) << ", the main window at "
                      << toString(x.box(*main));
  answer(*box, 0.25);
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
}

TEST_F(ConnectFailed, RetryStartsTheProgramAgainAndItLogsInOnceTheServerIsThere) {
  const int port = freePort();
  const auto box = question(port);
  ASSERT_TRUE(box.has_value()) << clientErrors();
  ASSERT_EQ(startServer("retry.scn", {}, port), port) << serverErrors();
  answer(*box, 0.75);
  const auto window = x.waitForWindow("Back Again", kPatience);
  ASSERT_TRUE(window.has_value()) << serverErrors() << clientErrors();
  x.requestClose(*window);
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
}

}  // namespace
}  // namespace kestrane::e2e
