// The scripts dialog in the real program under the window manager, as a player meets it: a key
// bound in the macros dialog opens it, a script is written in its editor and stored with Okay, and
// the command line runs it by the run prefix; a script recorded from the editor keeps the commands
// the player sent until the record panel's stop; a script file chosen in the file dialog of the
// import becomes a script named after the file.
#include <fstream>
#include <string>
#include <thread>

#include "e2e/EndToEnd.h"

namespace kestrane::e2e {
namespace {

class Scripts : public EndToEnd {};

TEST_F(Scripts, AScriptMadeInTheScriptsDialogRunsFromTheCommandLineByItsPrefix) {
  const int port = startServer("scripts.scn");
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)});
  const auto main = x.waitForWindow("Scripts Ready", kPatience);
  ASSERT_TRUE(main.has_value()) << serverErrors() << clientErrors();
  ASSERT_TRUE(clickCommandLine()) << clientErrors();

  // Ctrl-F9 opens the scripts dialog from now on.
  press("ctrl+alt+m");
  ASSERT_TRUE(whenShown("Macros", "MacroAdd").has_value()) << clientErrors();
  auto binding = clickUntilShown("Macros", "MacroAdd", "AddMacro", "AddMacroOkay");
  ASSERT_TRUE(binding.has_value()) << clientErrors();
  clickObject(*binding, "AddMacro", "InnerKeyEditBox");
  press("ctrl+F9");
  clickObject(*binding, "AddMacro", "InnerEditBox");
  type("{ScriptsDialog}");
  clickObject(*binding, "AddMacro", "AddMacroOkay");
  ASSERT_TRUE(gone("AddMacro")) << clientErrors();
  auto macros = report();
  ASSERT_TRUE(macros.has_value());
  clickObject(*macros, "Macros", "MacroOkay");
  ASSERT_TRUE(gone("Macros")) << clientErrors();

  press("ctrl+F9");
  auto scripts = whenShown("Scripts", "ScriptAdd");
  ASSERT_TRUE(scripts.has_value()) << clientErrors();
  auto editor = clickUntilShown("Scripts", "ScriptAdd", "AddEditScript", "ScriptOkay");
  ASSERT_TRUE(editor.has_value()) << clientErrors();
  // From the name box Tab goes on to the comment and then to the script's text.
  clickObject(*editor, "AddEditScript", "InnerNameEditBox");
  type("greet");
  press("Tab");
  type("wave and bow");
  press("Tab");
  type("put wave");
  press("Return");
  type("put bow");
  screenshot("script-editor");
  clickObject(*editor, "AddEditScript", "ScriptOkay");
  ASSERT_TRUE(gone("AddEditScript")) << clientErrors();
  scripts = report();
  ASSERT_TRUE(scripts.has_value());
  screenshot("scripts-dialog");
  clickObject(*scripts, "Scripts", "ScriptOkay");
  ASSERT_TRUE(gone("Scripts")) << clientErrors();

  // The default run prefix ".".
  ASSERT_TRUE(clickCommandLine()) << clientErrors();
  type(".greet");
  press("Return");
  // The server has had both lines of the script.
  const auto done = x.waitForWindow("Scripts Done", kPatience);
  ASSERT_TRUE(done.has_value()) << serverErrors() << clientErrors();

  x.requestClose(*done);
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
}

TEST_F(Scripts, ARecordedScriptKeepsTheCommandsSentUntilStopAndSendsThemAgainWhenRun) {
  const int port = startServer("recording.scn");
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)});
  const auto main = x.waitForWindow("Recording Ready", kPatience);
  ASSERT_TRUE(main.has_value()) << serverErrors() << clientErrors();
  ASSERT_TRUE(clickCommandLine()) << clientErrors();
  ASSERT_TRUE(whenSettled().has_value()) << clientErrors();

  ASSERT_TRUE(openDialog({DialogWay::Panel, "ScriptsButton", "Scripts", "ScriptAdd", "Scripts"}, "Recording Ready"))
      << clientErrors();
  const auto editor = clickUntilShown("Scripts", "ScriptAdd", "AddEditScript", "recordBtn");
  ASSERT_TRUE(editor.has_value()) << clientErrors();
  clickObject(*editor, "AddEditScript", "InnerNameEditBox");
  type("trip");
  // Record stores the script and starts recording into it, with the record panel up.
  auto panel = clickUntilShown("AddEditScript", "recordBtn", "RecordScriptDialog", "stopBtn");
  ASSERT_TRUE(panel.has_value()) << clientErrors();
  const ReportedWindow* state = panel->object("line3", panel->window("RecordScriptDialog"));
  ASSERT_NE(state, nullptr) << panel->text();
  EXPECT_EQ(state->text, "Active");
  ASSERT_TRUE(gone("AddEditScript")) << clientErrors();
  screenshot("record-panel");
  ASSERT_TRUE(clickUntilGone("Scripts", "ScriptOkay")) << clientErrors();

  ASSERT_TRUE(clickCommandLine()) << clientErrors();
  type("wave\n");
  type("bow\n");
  ASSERT_TRUE(clickUntilGone("RecordScriptDialog", "stopBtn")) << clientErrors();

  ASSERT_TRUE(clickCommandLine()) << clientErrors();
  type(".trip\n");
  const auto done = x.waitForWindow("Recording Done", kPatience);
  ASSERT_TRUE(done.has_value()) << serverErrors() << clientErrors();

  x.requestClose(*done);
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
}

TEST_F(Scripts, AScriptFileChosenInTheImportsFileDialogRunsByTheFilesName) {
  const std::string file = folder() + "/greet.cmd";
  std::ofstream(file, std::ios::binary) << "put wave\nput bow\n";
  const int port = startServer("scripts.scn");
  ASSERT_NE(port, 0) << serverErrors();
  startClient({switchesFor(port)});
  ASSERT_TRUE(x.waitForWindow("Scripts Ready", kPatience).has_value()) << serverErrors() << clientErrors();
  ASSERT_TRUE(clickCommandLine()) << clientErrors();
  ASSERT_TRUE(whenSettled().has_value()) << clientErrors();

  ASSERT_TRUE(openDialog({DialogWay::Panel, "ScriptsButton", "Scripts", "ScriptImport", "Scripts"}, "Scripts Ready"))
      << clientErrors();
  const auto kind = clickUntilShown("Scripts", "ScriptImport", "ImportScriptDialog", "Vantry");
  ASSERT_TRUE(kind.has_value()) << clientErrors();
  clickObject(*kind, "ImportScriptDialog", "Vantry");
  clickObject(*kind, "ImportScriptDialog", "Okay");
  const auto chooser = x.waitForWindow("Select Vantry script file(s) to import", kPatience);
  ASSERT_TRUE(chooser.has_value()) << clientErrors();
  // The chooser takes the keyboard a moment after it shows; its location field takes a path. Keys
  // that came before it took them (a loaded machine) are typed again.
  std::optional<unsigned long> finished;
  for (int attempt = 0; attempt < 3 && !finished && x.findWindow("Select Vantry script file(s) to import"); ++attempt) {
    std::this_thread::sleep_for(1000ms);
    press("ctrl+l");
    press("ctrl+a");
    type(file);
    screenshot("script-import-chooser");
    press("Return");
    finished = x.waitForWindow("Import finished", 10s);
  }
  if (!finished) finished = x.waitForWindow("Import finished", kPatience);
  ASSERT_TRUE(finished.has_value()) << clientErrors();
  press("Return");
  ASSERT_TRUE(nativeGone("Import finished")) << clientErrors();

  ASSERT_TRUE(clickCommandLine()) << clientErrors();
  type(".greet\n");
  const auto done = x.waitForWindow("Scripts Done", kPatience);
  ASSERT_TRUE(done.has_value()) << serverErrors() << clientErrors();
  x.requestClose(*done);
  EXPECT_EQ(serverStatus(), 0) << serverErrors();
  EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
}

}  // namespace
}  // namespace kestrane::e2e
