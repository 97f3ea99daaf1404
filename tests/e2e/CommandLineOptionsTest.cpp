// The command line's options and the client's own commands in the real program, as a player meets
// them: "Settings..." of the line's menu opens the "Command Input" dialog, and Ctrl-F5 restarts the
// client, which logs in again with the key bound before the restart; a middle click pastes the
// desktop's selection into the line, whose menu selects all, cuts and pastes.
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

TEST_F(CommandLineOptions, SettingsOpensTheDialogAndCtrlF5RestartsWithTheSettingsKept) {
  const int port = startServer("restart.scn");
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)});
  ASSERT_TRUE(x.waitForWindow("Options Ready", kPatience).has_value()) << serverErrors() << clientErrors();
  const auto windows = steadyReport("MainInput");
  ASSERT_TRUE(windows.has_value()) << clientErrors();
  const ReportedWindow* line = windows->window("MainInput");
  ASSERT_NE(line, nullptr) << windows->text();

  // "Settings..." is the last item of the line's own menu.
  player.click(centreX(line->rect), centreY(line->rect), 3);
  std::this_thread::sleep_for(500ms);
  press("Up");
  press("Return");
  const auto dialog = x.waitForWindow("Command Input", kPatience);
  ASSERT_TRUE(dialog.has_value()) << clientErrors();
  std::this_thread::sleep_for(500ms);
  screenshot("command-input-dialog");
  // "CICancel" sits at the dialog's bottom right.
  const ScreenBox box = x.box(*dialog);
  click(box.x + 420, box.y + 445);
  ASSERT_TRUE(waitUntilGone("Command Input")) << clientErrors();

  // A key bound in the macros dialog works now and after the restart.
  click(centreX(line->rect), centreY(line->rect));
  press("ctrl+alt+m");
  ASSERT_TRUE(whenShown("Macros", "MacroAdd").has_value()) << clientErrors();
  const auto editor = clickUntilShown("Macros", "MacroAdd", "AddMacro", "AddMacroOkay");
  ASSERT_TRUE(editor.has_value()) << clientErrors();
  clickObject(*editor, "AddMacro", "InnerKeyEditBox");
  press("ctrl+F9");
  clickObject(*editor, "AddMacro", "InnerEditBox");
  type("wave\\r");
  clickObject(*editor, "AddMacro", "AddMacroOkay");
  ASSERT_TRUE(gone("AddMacro")) << clientErrors();
  const auto macros = report();
  ASSERT_TRUE(macros.has_value());
  clickObject(*macros, "Macros", "MacroOkay");
  ASSERT_TRUE(gone("Macros")) << clientErrors();
  press("ctrl+F9");

  press("ctrl+F5");
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
  ASSERT_EQ(startServer("restarted.scn", {}, port), port) << serverErrors();
  const auto again = x.waitForWindow("Restarted", kPatience);
  ASSERT_TRUE(again.has_value()) << serverErrors() << clientErrors();
  const auto restarted = steadyReport("MainInput");
  ASSERT_TRUE(restarted.has_value()) << clientErrors();
  const ReportedWindow* newLine = restarted->window("MainInput");
  ASSERT_NE(newLine, nullptr) << restarted->text();
  click(centreX(newLine->rect), centreY(newLine->rect));
  press("ctrl+F9");
  x.requestClose(*again);
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
}

TEST_F(CommandLineOptions, TheMiddleButtonPastesTheSelectionAndTheMenuCutsAndPastes) {
  const int port = startServer("cmdline-clipboard.scn");
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)});
  ASSERT_TRUE(x.waitForWindow("Clipboard Ready", kPatience).has_value()) << serverErrors() << clientErrors();
  const auto windows = steadyReport("MainInput");
  ASSERT_TRUE(windows.has_value()) << clientErrors();
  const ReportedWindow* line = windows->window("MainInput");
  ASSERT_NE(line, nullptr) << windows->text();
  const int y = centreY(line->rect);
  const int end = line->rect.right() - 20;

  // A word selected with the mouse, then a middle click past the end: the word comes again there.
  click(line->rect.x + 20, y);
  type("wave");
  player.drag(line->rect.x + 1, y, line->rect.x + 200, y);
  EXPECT_EQ(x.selectionText("PRIMARY").value_or("(none)"), "wave");
  player.click(end, y, 2);
  type("\n");

  // The menu's first usable entries: Select All on a line without selection and an empty
  // clipboard, then Cut, then Paste.
  type("look");
  for (const char* entry : {"Select All", "Cut", "Paste"}) {
    player.click(end, y, 3);
    std::this_thread::sleep_for(500ms);
    press("Down");
    screenshot(std::string("line-menu-") + entry);
    press("Return");
    std::this_thread::sleep_for(300ms);
    if (std::string(entry) == "Cut") {
      EXPECT_EQ(x.selectionText("CLIPBOARD").value_or("(none)"), "look");
    }
  }
  type("\n");
  type("quit\n");
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
}

}  // namespace
}  // namespace kestrane::e2e
