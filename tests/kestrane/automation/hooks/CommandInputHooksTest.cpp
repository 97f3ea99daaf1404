#include <gtest/gtest.h>

#include "kestrane/automation/hooks/AutomationInstallation.h"
#include "support/kestrane/automation/input/InputFixture.h"

namespace kestrane::test {
namespace {

// The hooks the windows had before: what is not the command line's still reaches them.
class EarlierWindowsHooks : public WindowsHooks {
 public:
  bool startLog() override {
    ++logs;
    return false;
  }
  void focusCommandInput() override { ++focusRequests; }
  int logs = 0;
  int focusRequests = 0;
};

class CommandInputHooksTest : public InputFixture {};

TEST_F(CommandInputHooksTest, ActivityEndsRestModeAndTheWindowsAskTheCommandLineForFocus) {
  auto earlier = std::make_shared<EarlierWindowsHooks>();
  WindowsHooksInstallation earlierInstallation(earlier);
  {
    AutomationInstallation automation;
    input().enterRestMode();
    automationHooks().leaveRestMode();  // what the link calls for a command counted as activity
    EXPECT_FALSE(input().resting());

    window->edit.focused = false;
    windowsHooks().focusCommandInput();
    window->runPosted();
    EXPECT_TRUE(window->edit.focused);
    windowsHooks().setInputFocusBlocked(true);
    EXPECT_TRUE(input().focusBlocked());
    windowsHooks().setInputFocusBlocked(false);
    window->runPosted();
    EXPECT_FALSE(input().focusBlocked());

    EXPECT_FALSE(windowsHooks().startLog());
    EXPECT_EQ(earlier->logs, 1);
    EXPECT_EQ(earlier->focusRequests, 0);
  }
  windowsHooks().focusCommandInput();
  EXPECT_EQ(earlier->focusRequests, 1);
}

}  // namespace
}  // namespace kestrane::test
