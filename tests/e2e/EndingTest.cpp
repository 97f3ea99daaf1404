// The desktop ending the program (SIGTERM, as when the session ends): the orderly end, with the
// "quit" for the server and status 0, also while a box waits for an answer; and a box that the
// server's lines raise stays in front with the keyboard.
#include <chrono>
#include <csignal>
#include <thread>

#include "e2e/EndToEnd.h"

namespace kestrane::e2e {
namespace {

class Ending : public EndToEnd {
 protected:
  void SetUp() override {
    EndToEnd::SetUp();
    const int port = startServer("ending.scn");
    ASSERT_NE(port, 0) << serverErrors();
    startClient({switchesFor(port)});
    ASSERT_TRUE(x.waitForWindow("Ending Ready", kPatience).has_value()) << serverErrors() << clientErrors();
  }
};

TEST_F(Ending, TheDesktopsRequestEndsTheProgramInOrder) {
  client->terminate();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
}

TEST_F(Ending, ABoxWaitingForAnAnswerDoesNotHoldTheEndBack) {
  // The switch between chat and commands asks before it switches.
  const auto windows = steadyReport("MainInput");
  ASSERT_TRUE(windows.has_value());
  const ReportedWindow* modeSwitch = windows->object("CommandInputMode");
  ASSERT_NE(modeSwitch, nullptr) << windows->text();
  click(modeSwitch->rect.x + modeSwitch->rect.width / 2, modeSwitch->rect.y + modeSwitch->rect.height / 2);
  ASSERT_TRUE(x.waitForWindow("Confirm Chat Mode", kPatience).has_value()) << clientErrors();
  client->terminate();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
}

class ServerBox : public EndToEnd {};

TEST_F(ServerBox, ABoxRaisedByTheServersLinesStaysInFrontWithTheKeyboard) {
  const int port = startServer("skinbox.scn");
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)});
  const auto box = x.waitForWindow("Skin Problem", kPatience);
  ASSERT_TRUE(box.has_value()) << clientErrors();
  // The splash's time ends meanwhile, and the main window comes forward: behind the box.
  std::this_thread::sleep_for(5000ms);
  screenshot("server-box");
  EXPECT_EQ(x.activeWindow(), box);
  // Escape answers it as its close button does; the server's lines go on.
  press("Escape");
  ASSERT_TRUE(x.waitForWindow("Box Answered", kPatience).has_value()) << clientErrors();
  client->terminate();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
}

}  // namespace
}  // namespace kestrane::e2e
