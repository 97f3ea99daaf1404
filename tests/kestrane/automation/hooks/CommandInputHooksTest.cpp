/*
 * Checks how calls from the windows and the program reach the command line through replaceable
 * hooks. An installation object puts its hooks in force while it lives, and what the command line
 * does not handle itself passes on to the hooks installed before it. The tests call the global
 * hook accessors as the program would, then read the state of the input, the fake window or the
 * lines sent. Focus changes are posted, so the window's posted work has to run before they can be
 * seen.
 */
#include <gtest/gtest.h>

#include "kestrane/automation/hooks/AutomationInstallation.h"
#include "kestrane/automation/hooks/CommandInputInstallation.h"
#include "kestrane/core/servertags/ServerCommandHandler.h"
#include "kestrane/link/server/ServerClock.h"
#include "kestrane/link/windows/WindowsHooks.h"
#include "support/kestrane/automation/input/InputFixture.h"

namespace kestrane::test {
namespace {

// The hooks the windows had before: what is not the command line's still reaches them.
class EarlierWindowsHooks : public CommandInputHooks, public WindowLogHooks {
 public:
  bool startLog() override {
    ++logs;
    return false;
  }
  // Counted so that the test can tell a call kept by the command line from one passed on.
  void focusCommandInput() override { ++focusRequests; }
  int logs = 0;
  int focusRequests = 0;
};

class CommandInputHooksTest : public InputFixture {
 protected:
  // One element of a server line, to the handler of its tag.
  void serveTag(const std::string& markup) {
    // The handler gets the element and its root, both owned by this local tree, which lives until
    // the call returns.
    TeskDomNode root;
    ASSERT_EQ(root.parse(markup), "");
    ServerCommandHandler* handler = ServerInterface::instance().findHandler(root.firstChild()->getName());
    ASSERT_NE(handler, nullptr) << markup;
    handler->handle(root.firstChild(), &root);
  }
};

TEST_F(CommandInputHooksTest, ActivityEndsRestMode) {
  AutomationInstallation automation;
  input().enterRestMode();
  automationHooks().leaveRestMode();  // what the link calls for a command counted as activity
  EXPECT_FALSE(input().resting());
}

TEST_F(CommandInputHooksTest, TheWindowsAskTheCommandLineForFocusAndTheRestGoesToTheEarlierHooks) {
  auto earlier = std::make_shared<EarlierWindowsHooks>();
  // One object serves both installations, so its two counters show which calls got through to it.
  CommandInputHooksInstallation earlierInput(earlier);
  WindowLogHooksInstallation earlierLog(earlier);
  {
    CommandInputInstallation commandInput;
    window->edit.focused = false;
    commandInputHooks().focusCommandInput();
    window->runPosted();
    EXPECT_TRUE(window->edit.focused);
    commandInputHooks().setInputFocusBlocked(true);
    EXPECT_TRUE(input().focusBlocked());
    commandInputHooks().setInputFocusBlocked(false);
    window->runPosted();
    EXPECT_FALSE(input().focusBlocked());

    EXPECT_FALSE(windowLogHooks().startLog());
    EXPECT_EQ(earlier->logs, 1);
    EXPECT_EQ(earlier->focusRequests, 0);
  }
  commandInputHooks().focusCommandInput();
  EXPECT_EQ(earlier->focusRequests, 1);
}

TEST_F(CommandInputHooksTest, LeavingGameModeHoldsTheCommandLineInCommandModeUntilItComesBack) {
  AutomationInstallation automation;
  setCommandMode(false);
  input().sendChatMode(false);
  // Empties the record of sent lines, so the checks below see just what the push and the pop send.
  sent();
  automationHooks().pushInputState();  // what the program does when the game mode ends
  EXPECT_TRUE(input().commandMode());
  EXPECT_TRUE(input().inputModeLocked());
  EXPECT_EQ(sent(), std::vector<std::string>{"_STATE CHATMODE OFF"});
  automationHooks().popInputState();  // and when it comes back
  EXPECT_FALSE(input().inputModeLocked());
  EXPECT_FALSE(input().commandMode());
  EXPECT_EQ(sent(), std::vector<std::string>{"_STATE CHATMODE ON"});
}

TEST_F(CommandInputHooksTest, TheBarsCountOnTheServersClockByDefault) {
  CommandLineLinksInstallation builtIn(std::make_shared<CommandLineLinks>());
  // -1 is the answer while the server clock has not been set.
  EXPECT_EQ(commandLineLinks().serverTime(), -1);
  ServerClock::instance().set(100);
  services.clock->advance(1500);
  // 1500 ms after 100 is 101.5: whole seconds give 101, with 500 ms left to the next.
  EXPECT_EQ(commandLineLinks().serverTime(), 101);
  EXPECT_EQ(commandLineLinks().msToNextServerSecond(), 500);
  serveTag("<roundTime value='103'/>");
  // 103 - 101 = 2; the 500 ms below bring the clock to 102 and leave 1.
  EXPECT_EQ(RoundTimeHandler::roundTime().remaining(), 2);
  services.clock->advance(500);
  EXPECT_EQ(RoundTimeHandler::roundTime().remaining(), 1);
}

}  // namespace
}  // namespace kestrane::test
