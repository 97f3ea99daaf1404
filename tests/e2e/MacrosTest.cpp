// The macros and variables dialogs in the real program under the window manager, as a player
// meets them: Alt-Ctrl-M opens the macros dialog, a new binding is made on a captured key and used
// at once, and Alt-V opens the variables dialog.
#include "e2e/EndToEnd.h"

namespace kestrane::e2e {
namespace {

class Macros : public EndToEnd {};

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

}  // namespace
}  // namespace kestrane::e2e
