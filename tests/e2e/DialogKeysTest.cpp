// The keyboard in the skinned dialogs under the window manager, as a desktop user expects it:
// Escape does what a dialog's Cancel button does and Enter what its default button does, whatever
// control has the keyboard, in every dialog, however the player opened it; once a dialog has
// closed, the next keys go to the command line.
#include <filesystem>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "e2e/EndToEnd.h"

namespace kestrane::e2e {
namespace {

using Dialog = DialogRoute;
using Way = DialogWay;

class DialogKeys : public EndToEnd {
 protected:
  void start(const std::string& scenario = "dialogkeys.scn") {
    const int port = startServer(scenario);
    ASSERT_NE(port, 0) << serverErrors();
    startClient({switchesFor(port)});
    main = x.waitForWindow("Dialog Keys Ready", kPatience);
    ASSERT_TRUE(main.has_value()) << serverErrors() << clientErrors();
    ASSERT_TRUE(clickCommandLine()) << clientErrors();
    const auto settled = whenSettled();
    ASSERT_TRUE(settled.has_value()) << clientErrors();
  }
  bool open(const Dialog& d) { return openDialog(d, "Dialog Keys Ready"); }
  // Quits through the command line.
  void quit() {
    ASSERT_TRUE(clickCommandLine() && keyboardIn("Dialog Keys Ready", "frame")) << clientErrors();
    type("look");
    press("Return");
    x.requestClose(*main);
    EXPECT_EQ(serverStatus(), 0) << serverErrors();
    EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
  }

  std::optional<unsigned long> main;
};

const Dialog kMacros{Way::Keys, "ctrl+alt+m", "Macros", "MacroAdd", "Macros"};
const Dialog kVariables{Way::Keys, "alt+v", "VarDialog", "VarOkay", "Variables"};
const Dialog kScripts{Way::Panel, "ScriptsButton", "Scripts", "ScriptAdd", "Scripts"};
const Dialog kExport{Way::Keys, "ctrl+alt+e", "ExportDialog", "Okay", "Export Settings"};
const Dialog kHighlights{Way::Keys, "ctrl+alt+h", "Highlights", "PresetOkay", "Text Highlights"};
const Dialog kCustomHighlights{Way::Tab, "CustomTabButton", "Highlights", "CustomAdd", "Text Highlights", &kHighlights};
const Dialog kHighlightEditor{Way::Button,          "CustomAdd",       "AddEditHighlight", "AddEditHighlightOkay",
                              "Add Highlight Text", &kCustomHighlights};

const Dialog kDialogs[] = {
    kMacros,
    kVariables,
    kHighlights,
    kExport,
    {Way::Keys, "ctrl+alt+i", "ImportDialog", "Okay", "Import Settings"},
    kScripts,
    {Way::Panel, "MiscellaneousButton", "MiscOptionsDialog", "Okay", "Advanced Options"},
    {Way::Panel, "AboutButton", "HelpDialog", "HelpClose", "About Kestrane"},
    {Way::Panel, "LocationSettingsButton", "SettingsLocationDialog", "Okay", "Settings Location"},
    {Way::LineMenu, nullptr, "CommandInputDialog", "CIOkay", "Command Input"},
    {Way::StoryMenu, nullptr, "WindowSettings", "WSOkay", "Window Settings"},
    // The game's tip of the day, a plain dialog: "Close" is its cancel and its default.
    {Way::Command, "tip", "DefaultDialog", nullptr, "Tip of the Day"},
    {Way::Panel, nullptr, "Options", "soundToggle", nullptr},
};

// The dialogs another dialog opens: Escape closes them and leaves the other one open. Escape from
// a field (a key-capture box would name the key).
struct InnerDialog {
  Dialog dialog;
  const char* field;
};

const InnerDialog kInnerDialogs[] = {
    {{Way::Button, "MacroAdd", "AddMacro", "AddMacroOkay", "Create Macro", &kMacros}, "InnerEditBox"},
    {{Way::Button, "VarAdd", "AddVar", "VarOkay", "Create Variable", &kVariables}, "InnerEditBox"},
    {{Way::Button, "ScriptAdd", "AddEditScript", "ScriptOkay", "Create Script", &kScripts}, "InnerNameEditBox"},
    {{Way::Button, "ScriptImport", "ImportScriptDialog", "Okay", "Select Type", &kScripts}, nullptr},
    {kHighlightEditor, "InnerEditBox"},
    // The help goes over the export dialog, which keeps the main window from input.
    {{Way::Button, "ExportHelp", "HelpDialog", "HelpClose", "Export Help", &kExport}, nullptr},
};

TEST_F(DialogKeys, EscapeClosesEachDialogAsItsCancelButtonDoes) {
  ASSERT_NO_FATAL_FAILURE(start());
  for (const Dialog& d : kDialogs) {
    SCOPED_TRACE(d.window);
    ASSERT_TRUE(open(d)) << d.window << clientErrors() << windowsNow();
    press("Escape");
    ASSERT_TRUE(gone(d.window)) << d.window << " stays open after Escape";
  }
  ASSERT_NO_FATAL_FAILURE(quit());
}

TEST_F(DialogKeys, EscapeClosesADialogOpenedFromAnotherAndLeavesThatOneOpen) {
  ASSERT_NO_FATAL_FAILURE(start());
  for (const auto& [d, field] : kInnerDialogs) {
    SCOPED_TRACE(d.window);
    ASSERT_TRUE(open(d)) << d.window << clientErrors() << windowsNow();
    if (field != nullptr) {
      const auto r = report();
      ASSERT_TRUE(r.has_value());
      clickObject(*r, d.window, field);
    }
    press("Escape");
    ASSERT_TRUE(gone(d.window)) << d.window << " stays open after Escape";
    // The dialog that opened it takes the next Escape; the scripts' import closed the scripts.
    const auto r = report();
    const ReportedWindow* outer = r ? r->window(d.from->window) : nullptr;
    const bool open = outer != nullptr && outer->shown;
    EXPECT_EQ(open, std::string(d.window) != "ImportScriptDialog") << windowsNow();
    if (!open) continue;
    ASSERT_TRUE(keyboardIn(d.from->title, d.from->window)) << windowsNow();
    press("Escape");
    ASSERT_TRUE(gone(d.from->window)) << d.from->window << " stays open after Escape";
  }
  ASSERT_NO_FATAL_FAILURE(quit());
}

// A chooser of the desktop's own (a file, a font) that a dialog opens belongs to the main window,
// to which the desktop hands the keyboard as it goes: the dialog that opened it takes it back.
struct Chooser {
  Dialog dialog;
  const char* button;  // opens the chooser
  const char* title;   // the chooser's title on the desktop
  const char* key;     // closes the dialog once the chooser has gone: its Escape or its Enter
};

const Chooser kChoosers[] = {
    {kExport, "Browse", "Save Export File As", "Escape"},
    {{Way::Keys, "ctrl+alt+i", "ImportDialog", "Okay", "Import Settings"}, "Browse", "Open Exported", "Escape"},
    {{Way::StoryMenu, nullptr, "WindowSettings", "WSOkay", "Window Settings"},
     "ChangeRegular",
     "Choose font",
     "Return"},
};

TEST_F(DialogKeys, AfterAChooserADialogOpenedItsEscapeAndEnterReachThatDialog) {
  ASSERT_NO_FATAL_FAILURE(start());
  for (const Chooser& c : kChoosers) {
    const Dialog& d = c.dialog;
    SCOPED_TRACE(d.window);
    ASSERT_TRUE(open(d)) << d.window << clientErrors() << windowsNow();
    const auto r = report();
    ASSERT_TRUE(r.has_value());
    clickObject(*r, d.window, c.button);
    const auto chooser = x.waitForWindow(c.title, kPatience);
    ASSERT_TRUE(chooser.has_value()) << c.button << " opened no chooser\n" << windowsNow();
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (x.activeWindow() != chooser && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(50ms);
    ASSERT_EQ(x.activeWindow(), chooser) << "the chooser does not have the keyboard";
    press("Escape");
    ASSERT_TRUE(nativeGone(c.title)) << "the chooser stays open after Escape";
    EXPECT_TRUE(keyboardSoonIn(d.window).has_value()) << "the keyboard did not go back to " << d.window << "\n"
                                                      << windowsNow();
    screenshot(std::string("after-chooser-") + d.window);
    press(c.key);
    ASSERT_TRUE(gone(d.window)) << c.key << " after the chooser did not reach " << d.window << "\n" << windowsNow();
  }
  ASSERT_NO_FATAL_FAILURE(quit());
  EXPECT_EQ(clientErrors().find("Error:"), std::string::npos) << clientErrors();
}

// The desktop ends the program (SIGTERM) while a chooser waits for the player: the chooser is
// cancelled and the program ends in order, as with a box up.
TEST_F(DialogKeys, TheDesktopsEndComesWhileAChooserWaits) {
  for (const Chooser& c : kChoosers) {
    const Dialog& d = c.dialog;
    SCOPED_TRACE(d.window);
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(open(d)) << d.window << clientErrors() << windowsNow();
    const auto r = report();
    ASSERT_TRUE(r.has_value());
    clickObject(*r, d.window, c.button);
    ASSERT_TRUE(x.waitForWindow(c.title, kPatience).has_value()) << c.button << " opened no chooser\n" << windowsNow();
    expectEndedInOrder();
    client.reset();
  }
}

TEST_F(DialogKeys, EnterDoesWhatTheDefaultButtonDoesFromTheListAndFromAField) {
  ASSERT_NO_FATAL_FAILURE(start());
  // The export and the import want a file first; the panel has no default.
  for (const Dialog& d : kDialogs) {
    if (d.window == std::string("ExportDialog") || d.window == std::string("ImportDialog") || d.title == nullptr)
      continue;
    SCOPED_TRACE(d.window);
    ASSERT_TRUE(open(d)) << d.window << clientErrors() << windowsNow();
    press("Return");
    ASSERT_TRUE(gone(d.window)) << d.window << " stays open after Enter";
  }
  // Enter in the export's file field exports, as its Okay does.
  const std::string file = folder() + "/entered.xml";
  ASSERT_TRUE(open(kDialogs[3])) << clientErrors();
  const auto exporting = report();
  ASSERT_TRUE(exporting.has_value()) << clientErrors();
  clickObject(*exporting, "ExportDialog", "InnerEditBox");
  type(file);
  press("Return");
  ASSERT_TRUE(gone("ExportDialog")) << "the export stays open after Enter";
  EXPECT_TRUE(std::filesystem::exists(file));
  // Enter in the highlight editor adds its text to the tab's list, as its Okay does; the next
  // Enter is the tab's own Okay.
  ASSERT_TRUE(open(kHighlightEditor)) << clientErrors() << windowsNow();
  type("gulls");
  press("Return");
  ASSERT_TRUE(gone("AddEditHighlight")) << "the highlight editor stays open after Enter";
  const auto inList = [](const ReportedWindows& r) {
    for (int row = 1; row <= 8; ++row)
      if (r.objectWithText("CustomSlot" + std::to_string(row) + "Lbl", "gulls") != nullptr) return true;
    return false;
  };
  const auto listed = reportWhen(inList);
  EXPECT_TRUE(listed && inList(*listed)) << "the entry is not listed" << windowsNow();
  ASSERT_TRUE(keyboardIn("Text Highlights", "Highlights")) << windowsNow();
  press("Return");
  ASSERT_TRUE(gone("Highlights")) << "the highlights stay open after Enter";
  ASSERT_NO_FATAL_FAILURE(quit());
}

TEST_F(DialogKeys, TheKeysTypedTheMomentADialogHasClosedReachTheCommandLine) {
  ASSERT_NO_FATAL_FAILURE(start("dialogkeys-typing.scn"));
  // No click between rounds: each dialog is opened by its keys from the command line the last
  // one handed the keyboard back to, and the command goes in as soon as the dialog has gone.
  std::vector<const Dialog*> byKeys;
  for (const Dialog& d : kDialogs)
    if (d.way == Way::Keys) byKeys.push_back(&d);
  ASSERT_FALSE(byKeys.empty());
  for (int round = 1; round <= 5; ++round) {
    const Dialog& d = *byKeys[static_cast<std::size_t>(round - 1) % byKeys.size()];
    press(d.how);
    if (!whenShown(d.window, d.object).has_value()) {
      screenshot("dialog-typing-lost");
      const auto now = report();
      FAIL() << "round " << round << ": " << d.how << " opened nothing\n" << (now ? now->text() : std::string());
    }
    ASSERT_TRUE(keyboardIn(d.title, d.window)) << "round " << round << " " << d.window << clientErrors();
    press("Escape");
    ASSERT_TRUE(goneNow(d.window)) << d.window << " stays open after Escape";
    type("after" + std::to_string(round) + "\n");
  }
  // The tip of the day the game sends comes up in front and leaves the keyboard where it was.
  type("tip\n");
  ASSERT_TRUE(x.waitForWindow("Tip of the Day", kPatience).has_value()) << serverErrors() << clientErrors();
  ASSERT_TRUE(steadyReport("DefaultDialog").has_value()) << clientErrors();
  type("after6\n");
  ASSERT_NO_FATAL_FAILURE(quit());
}

// The window manager gives the keyboard on only a moment after a dialog has gone, later on a loaded
// machine: held still while Escape closes each dialog, the keys typed at once reach the command
// line all the same.
TEST_F(DialogKeys, TheKeysTypedBeforeTheWindowManagerCatchesUpReachTheCommandLine) {
  ASSERT_NO_FATAL_FAILURE(start("dialogkeys-held.scn"));
  int round = 0;
  for (const Dialog& d : kDialogs) {
    if (d.way != Way::Keys) continue;
    SCOPED_TRACE(d.window);
    press(d.how);
    ASSERT_TRUE(whenShown(d.window, d.object).has_value()) << d.how << " opened nothing\n" << windowsNow();
    ASSERT_TRUE(keyboardIn(d.title, d.window)) << clientErrors();
    {
      const ChildProcess::Held held(desktop.manager());
      press("Escape");
      ASSERT_TRUE(goneNow(d.window)) << d.window << " stays open after Escape";
      type("held" + std::to_string(++round) + "\n");
    }
    ASSERT_TRUE(keyboardIn("Dialog Keys Ready", "frame")) << windowsNow();
  }
  ASSERT_EQ(round, 5);
  ASSERT_NO_FATAL_FAILURE(quit());
}

}  // namespace
}  // namespace kestrane::e2e
