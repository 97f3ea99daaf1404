// The macros and variables dialogs in the real program under the window manager, as a player
// meets them: Alt-Ctrl-M opens the macros dialog, a new binding is made on a captured key and used
// at once, and Alt-V opens the variables dialog; the macro-set drop-down of the main window
// switches the active set and opens the macros dialog.

#include "e2e/EndToEnd.h"

namespace kestrane::e2e {
namespace {

class Macros : public EndToEnd {
 protected:
  // Opens the main window's macro-set menu and chooses with the keys (Down from the top, or Up
  // from the bottom) until the condition holds; the report then, or none.
  std::optional<ReportedWindows> chooseSet(const std::string& key, int times,
                                           const std::function<bool(const ReportedWindows&)>& chosen) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      const auto r = report();
      if (!r) return std::nullopt;
      clickObject(*r, "", "MacrosDropDownBox");
      if (!menuOpen()) continue;
      for (int i = 0; i < times; ++i) press(key);
      press("Return");
      auto after = reportWhen(chosen, 3000ms);
      if (after && chosen(*after)) return after;
    }
    return std::nullopt;
  }
};

TEST_F(Macros, AltCtrlMOpensTheMacrosDialogANewBindingIsUsedAndAltVOpensTheVariables) {
  const int port = startServer("macros.scn");
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)});
  const auto main = x.waitForWindow("Macros Ready", kPatience);
  ASSERT_TRUE(main.has_value()) << serverErrors() << clientErrors();
  ASSERT_TRUE(clickCommandLine()) << clientErrors();

  press("ctrl+alt+m");
  auto macros = whenShown("Macros", "MacroAdd");
  ASSERT_TRUE(macros.has_value()) << clientErrors();
  screenshot("macros-dialog");
  auto editor = clickUntilShown("Macros", "MacroAdd", "AddMacro", "AddMacroOkay");
  ASSERT_TRUE(editor.has_value()) << clientErrors();
  // The capture box has the keyboard: the key is named, not typed.
  clickObject(*editor, "AddMacro", "InnerKeyEditBox");
  press("ctrl+F9");
  clickObject(*editor, "AddMacro", "InnerEditBox");
  type("wave\\r");
  screenshot("macro-editor");
  clickObject(*editor, "AddMacro", "AddMacroOkay");
  ASSERT_TRUE(gone("AddMacro")) << clientErrors();
  macros = report();
  ASSERT_TRUE(macros.has_value());
  clickObject(*macros, "Macros", "MacroOkay");
  ASSERT_TRUE(gone("Macros")) << clientErrors();

  // The new key sends its action to the server.
  press("ctrl+F9");

  press("alt+v");
  const auto variables = whenShown("VarDialog", "VarOkay");
  ASSERT_TRUE(variables.has_value()) << clientErrors();
  screenshot("variables-dialog");
  clickObject(*variables, "VarDialog", "VarCancel");
  ASSERT_TRUE(gone("VarDialog")) << clientErrors();

  // Closing the main window sends "quit" and ends the program.
  x.requestClose(*main);
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
}

TEST_F(Macros, TheSetMenuSwitchesTheActiveSetAndItsLastEntryOpensTheMacrosDialog) {
  const int port = startServer("dialogbuttons.scn");
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)});
  const auto main = x.waitForWindow("Buttons Ready", kPatience);
  ASSERT_TRUE(main.has_value()) << serverErrors() << clientErrors();
  ASSERT_TRUE(clickCommandLine()) << clientErrors();
  const auto label = [](const ReportedWindows& r) {
    const ReportedWindow* selection = r.object("MacroSetSelection");
    return selection != nullptr ? selection->text : std::string("(none)");
  };
  const auto settled =
      reportWhen([&](const ReportedWindows& r) { return splashGone(r) && label(r) == "(default)"; }, kPatience);
  ASSERT_TRUE(settled.has_value()) << clientErrors();
  ASSERT_EQ(label(*settled), "(default)") << settled->text();

  // The entries are the ten sets from 0, then "Edit Macros...".
  const auto switched = chooseSet("Down", 3, [&](const ReportedWindows& r) { return label(r) == "Macro set 2"; });
  ASSERT_TRUE(switched.has_value()) << "the label does not show the set chosen\n" << clientErrors();
  const auto back = chooseSet("Down", 1, [&](const ReportedWindows& r) { return label(r) == "(default)"; });
  ASSERT_TRUE(back.has_value()) << "the default set is not active again\n" << clientErrors();
  const auto edit = chooseSet("Up", 1, [](const ReportedWindows& r) {
    const ReportedWindow* w = r.window("Macros");
    return w != nullptr && w->shown;
  });
  ASSERT_TRUE(edit.has_value()) << "the last entry opens no macros dialog\n" << clientErrors();
  ASSERT_TRUE(clickUntilGone("Macros", "MacroCancel")) << clientErrors();

  x.requestClose(*main);
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
}

}  // namespace
}  // namespace kestrane::e2e
