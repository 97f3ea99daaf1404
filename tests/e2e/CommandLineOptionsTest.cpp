// The command line's options and the client's own commands in the real program, as a player meets
// them: "Settings..." of the line's menu opens the "Command Input" dialog, keys bound to commands
// that are not there leave the line alone, and Ctrl-F5 restarts the client, which logs in again.
#include <thread>

#include "e2e/EndToEnd.h"

namespace kestrane::e2e {
namespace {

class CommandLineOptions : public EndToEnd {
 protected:
  // Waits until the window is gone; false when it stays.
  bool waitUntilGone(const std::string& title) {
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (x.findWindow(title) && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(100ms);
    return !x.findWindow(title);
  }
};

TEST_F(CommandLineOptions, SettingsOpensTheDialogUnknownCommandsTypeNothingAndCtrlF5Restarts) {
  const int port = startServer("restart.scn");
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)});
  ASSERT_TRUE(x.waitForWindow("Options Ready", kPatience).has_value()) << serverErrors() << clientErrors();
  const auto windows = steadyReport("MainInput");
  ASSERT_TRUE(windows.has_value()) << clientErrors();
  const ReportedWindow* line = windows->window("MainInput");
  ASSERT_NE(line, nullptr) << windows->text();

  // The line's own menu has the one item "Settings...".
  player.click(centreX(line->rect), centreY(line->rect), 3);
  std::this_thread::sleep_for(500ms);
  press("Down");
  press("Return");
  const auto dialog = x.waitForWindow("Command Input", kPatience);
  ASSERT_TRUE(dialog.has_value()) << clientErrors();
  std::this_thread::sleep_for(500ms);
  screenshot("command-input-dialog");
  // "CICancel" sits at the dialog's bottom right.
  const ScreenBox box = x.box(*dialog);
  click(box.x + 420, box.y + 445);
  ASSERT_TRUE(waitUntilGone("Command Input")) << clientErrors();

  // Keys whose commands this client does not have type nothing into the line: the server gets
  // "look", not "{HighlightsDialog}{ExportDialog}look".
  click(centreX(line->rect), centreY(line->rect));
  press("ctrl+alt+h");
  press("ctrl+alt+e");
  type("look\n");

  press("ctrl+F5");
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
  ASSERT_EQ(startServer("restarted.scn", {}, port), port) << serverErrors();
  const auto again = x.waitForWindow("Restarted", kPatience);
  ASSERT_TRUE(again.has_value()) << serverErrors() << clientErrors();
  x.requestClose(*again);
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
}

}  // namespace
}  // namespace kestrane::e2e
