// Every button of the default skin's dialogs does something the player sees: it closes its
// dialog, opens another window or a menu, sorts a list, shows a tab's page, checks a box or a
// radio, or opens a page in the browser. One program serves a group of dialogs; each dialog opens
// the player's way again whenever a button closed it.
#include <algorithm>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "e2e/EndToEnd.h"

namespace kestrane::e2e {
namespace {

constexpr const char* kReady = "Buttons Ready";

enum class Effect {
  Closes,   // the dialog goes
  Opens,    // the skinned window `window` shows with its button `object`, which closes it again
  Native,   // a desktop dialog (a box, a file chooser) titled `window` comes up
  Sorts,    // the sort arrow `object` changes
  Page,     // the browser is asked for a page
  Shows,    // the object `object` (a tab's page) comes to show
  Checks,   // the button's own checked state flips (a check box, or a radio not checked before)
  Chooses,  // a pop-up menu comes up; its entry `entry` (counted from 1) changes the text of `object`
};

struct Press {
  const char* button;
  Effect effect;
  const char* window = nullptr;
  const char* object = nullptr;
  int entry = 0;
};

struct ButtonsOf {
  DialogRoute route;
  std::vector<Press> presses;
};

const DialogRoute kMacrosRoute{DialogWay::Keys, "ctrl+alt+m", "Macros", "MacroAdd", "Macros"};
const DialogRoute kScriptsRoute{DialogWay::Panel, "ScriptsButton", "Scripts", "ScriptAdd", "Scripts"};

// A dialog another one opened leaves that one open: the next group presses on in it.
const ButtonsOf kMacrosAndScripts[] = {
    {{DialogWay::Button, "MacroAdd", "AddMacro", "AddMacroOkay", "Create Macro", &kMacrosRoute},
     {{"AddMacroHelp", Effect::Page}, {"AddMacroCancel", Effect::Closes}}},
    {kMacrosRoute,
     {{"MacroAdd", Effect::Opens, "AddMacro", "AddMacroCancel"},
      // Nothing is selected: there is nothing to edit or delete, and the player is told so.
      {"MacroEdit", Effect::Native, "Nothing selected"},
      {"MacroDelete", Effect::Native, "Nothing selected"},
      {"MacroReset", Effect::Native, "Reset to default"},
      // The set box shows the second set, which is not the active one until the box says so.
      {"DropDownArrow", Effect::Chooses, nullptr, "Macro Set Label", 2},
      {"ActiveChk", Effect::Checks},
      {"MacroVariables", Effect::Opens, "VarDialog", "VarCancel"},
      {"MacroShortcut", Effect::Sorts, nullptr, "ShortcutArrow"},
      {"MacroContent", Effect::Sorts, nullptr, "ContentArrow"},
      {"close", Effect::Closes},
      {"MacroCancel", Effect::Closes},
      {"MacroOkay", Effect::Closes}}},
    {{DialogWay::Keys, "alt+v", "VarDialog", "VarOkay", "Variables"},
     {{"VarAdd", Effect::Opens, "AddVar", "VarCancel"},
      {"VarVariables", Effect::Native, "Coming soon!"},
      // The list is empty: there is nothing to edit or delete, and the player is told so.
      {"VarEdit", Effect::Native, "Nothing selected"},
      {"VarDelete", Effect::Native, "Nothing selected"},
      {"VarReset", Effect::Native, "Reset/Erase All"},
      {"VarNames", Effect::Sorts, nullptr, "NamesArrow"},
      {"VarValues", Effect::Sorts, nullptr, "ValuesArrow"},
      {"close", Effect::Closes},
      {"VarCancel", Effect::Closes},
      {"VarOkay", Effect::Closes}}},
    {kScriptsRoute,
     {{"ScriptAdd", Effect::Opens, "AddEditScript", "ScriptCancel"},
      {"ScriptVar", Effect::Opens, "VarDialog", "VarCancel"},
      {"ScriptEdit", Effect::Native, "Nothing selected"},
      {"ScriptRun", Effect::Native, "Nothing selected"},
      {"ScriptDelete", Effect::Native, "Nothing selected"},
      {"ScriptReset", Effect::Native, "Reset/Erase All"},
      {"ScriptNames", Effect::Sorts, nullptr, "NamesArrow"},
      {"ScriptComments", Effect::Sorts, nullptr, "CommentsArrow"},
      {"scriptRefLink", Effect::Page},
      {"ScriptImport", Effect::Opens, "ImportScriptDialog", "Cancel"},
      {"close", Effect::Closes},
      {"ScriptCancel", Effect::Closes},
      {"ScriptOkay", Effect::Closes}}},
    // The scripts go as their import opens; its Okay opens the settings import, the kind checked.
    {{DialogWay::Button, "ScriptImport", "ImportScriptDialog", "Okay", "Select Type", &kScriptsRoute},
     {{"Vantry", Effect::Checks},
      {"TidefallEscape", Effect::Checks},
      {"Okay", Effect::Opens, "ImportDialog", "Cancel"}}},
};

const ButtonsOf kSettingsAndHelp[] = {
    {{DialogWay::Keys, "ctrl+alt+e", "ExportDialog", "Okay", "Export Settings"},
     {{"ExportHelp", Effect::Opens, "HelpDialog", "HelpClose"},
      {"Browse", Effect::Native, "Save Export File As"},
      {"close", Effect::Closes},
      {"Cancel", Effect::Closes}}},
    {{DialogWay::Keys, "ctrl+alt+i", "ImportDialog", "Okay", "Import Settings"},
     {{"ImportHelp", Effect::Opens, "HelpDialog", "HelpClose"},
      {"Browse", Effect::Native, "Open Exported"},
      {"close", Effect::Closes},
      {"Cancel", Effect::Closes}}},
    {{DialogWay::Panel, "AboutButton", "HelpDialog", "HelpClose", "About Kestrane"},
     {{"VersionLnk", Effect::Page},
      {"FAQLnk", Effect::Page},
      {"close", Effect::Closes},
      {"HelpClose", Effect::Closes}}},
    // The panel's nine buttons each close it and open their dialog.
    {{DialogWay::Panel, nullptr, "Options", "soundToggle", nullptr},
     {{"HighlightsButton", Effect::Opens, "Highlights", "PresetCancel"},
      {"MacrosButton", Effect::Opens, "Macros", "MacroCancel"},
      {"ScriptsButton", Effect::Opens, "Scripts", "ScriptCancel"},
      {"ImportSettingsButton", Effect::Opens, "ImportDialog", "Cancel"},
      {"ExportSettingsButton", Effect::Opens, "ExportDialog", "Cancel"},
      {"LocationSettingsButton", Effect::Opens, "SettingsLocationDialog", "Cancel"},
      {"MiscellaneousButton", Effect::Opens, "MiscOptionsDialog", "Cancel"},
      {"AboutButton", Effect::Opens, "HelpDialog", "HelpClose"},
      {"ChooseSkinButton", Effect::Native, "Choose Skin"}}},
};

constexpr const char* kFontChooser = "Choose font";

const ButtonsOf kOptionsAndSettings[] = {
    {{DialogWay::Panel, "MiscellaneousButton", "MiscOptionsDialog", "Okay", "Advanced Options"},
     {{"MiscCheck1", Effect::Checks},
      {"MiscCheck1", Effect::Checks},
      {"close", Effect::Closes},
      {"Cancel", Effect::Closes},
      {"Okay", Effect::Closes}}},
    // The first row's radios (the custom highlights' storage).
    {{DialogWay::Panel, "LocationSettingsButton", "SettingsLocationDialog", "Okay", "Settings Location"},
     {{"Local", Effect::Checks},
      {"Server", Effect::Checks},
      {"close", Effect::Closes},
      {"Cancel", Effect::Closes},
      {"Okay", Effect::Closes}}},
    {{DialogWay::LineMenu, nullptr, "CommandInputDialog", "CIOkay", "Command Input"},
     {{"ChangeRegular", Effect::Native, kFontChooser},
      {"close", Effect::Closes},
      {"CICancel", Effect::Closes},
      {"CIOkay", Effect::Closes}}},
    {{DialogWay::StoryMenu, nullptr, "WindowSettings", "WSOkay", "Window Settings"},
     {{"ChangeRegular", Effect::Native, kFontChooser},
      {"ChangeColumn", Effect::Native, kFontChooser},
      {"NoPromptRadio", Effect::Checks},
      {"SimplePromptRadio", Effect::Checks},
      {"close", Effect::Closes},
      {"WSCancel", Effect::Closes},
      {"WSOkay", Effect::Closes}}},
    // Each list tab shows its page; with nothing selected its Edit and Delete tell the player so.
    {{DialogWay::Keys, "ctrl+alt+h", "Highlights", "PresetOkay", "Text Highlights"},
     {{"CustomTabButton", Effect::Shows, nullptr, "CustomAdd"},
      {"CustomAdd", Effect::Opens, "AddEditHighlight", "AddEditHighlightCancel"},
      {"CustomEdit", Effect::Native, "Unable to edit"},
      {"CustomDelete", Effect::Native, "Unable to delete"},
      {"CustomReset", Effect::Native, "Reset to default"},
      {"NamesTabButton", Effect::Shows, nullptr, "NamesAdd"},
      {"NamesAdd", Effect::Opens, "AddEditHighlight", "AddEditHighlightCancel"},
      {"NamesEdit", Effect::Native, "Unable to edit"},
      {"NamesDelete", Effect::Native, "Unable to delete"},
      {"NamesReset", Effect::Native, "Reset to default"},
      {"IgnoreTabButton", Effect::Shows, nullptr, "IgnoreAdd"},
      {"IgnoreAdd", Effect::Opens, "AddEditHighlight", "AddEditHighlightCancel"},
      {"IgnoreEdit", Effect::Native, "Unable to edit"},
      {"IgnoreDelete", Effect::Native, "Unable to delete"},
      {"IgnoreReset", Effect::Native, "Reset to default"},
      {"IgnoreCancel", Effect::Closes},
      {"close", Effect::Closes},
      {"PresetCancel", Effect::Closes},
      {"PresetOkay", Effect::Closes}}},
};

class DialogButtons : public EndToEnd {
 protected:
  void start() {
    const int port = startServer("dialogbuttons.scn");
    ASSERT_NE(port, 0) << serverErrors();
    startClient({switchesFor(port)});
    main = x.waitForWindow(kReady, kPatience);
    ASSERT_TRUE(main.has_value()) << serverErrors() << clientErrors();
    ASSERT_TRUE(clickCommandLine()) << clientErrors();
    ASSERT_TRUE(whenSettled().has_value()) << clientErrors();
  }

  bool shown(const std::string& window) {
    const auto r = report();
    const ReportedWindow* w = r ? r->window(window) : nullptr;
    return w != nullptr && w->shown;
  }

  static std::size_t lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  }

  void pressEach(const ButtonsOf& d) {
    for (const Press& p : d.presses) {
      SCOPED_TRACE(std::string(d.route.window) + " " + p.button);
      if (!shown(d.route.window)) {
        ASSERT_TRUE(openDialog(d.route, kReady)) << clientErrors();
      }
      const auto before = report();
      ASSERT_TRUE(before.has_value()) << clientErrors();
      const ReportedWindow* dialog = before->window(d.route.window);
      const ReportedWindow* watched = p.object != nullptr ? before->object(p.object, dialog) : nullptr;
      const std::string textBefore = watched != nullptr ? watched->text : std::string();
      const std::size_t pagesBefore = lines(openedPages());
      switch (p.effect) {
        case Effect::Closes:
          EXPECT_TRUE(clickUntilGone(d.route.window, p.button)) << "the dialog stays open";
          break;
        case Effect::Opens: {
          const auto opened = clickUntilShown(d.route.window, p.button, p.window, p.object);
          EXPECT_TRUE(opened.has_value()) << p.window << " does not open";
          if (opened) {
            EXPECT_TRUE(clickUntilGone(p.window, p.object)) << p.window << " stays open";
          }
          break;
        }
        case Effect::Native: {
          clickObject(*before, d.route.window, p.button);
          const auto box = x.waitForWindow(p.window, kPatience);
          EXPECT_TRUE(box.has_value()) << "no \"" << p.window << "\" comes up";
          if (!box) break;
          x.requestClose(*box);
          EXPECT_TRUE(nativeGone(p.window)) << "\"" << p.window << "\" stays up";
          break;
        }
        case Effect::Sorts: {
          ASSERT_NE(watched, nullptr) << before->text();
          clickObject(*before, d.route.window, p.button);
          const auto sorted = reportWhen([&](const ReportedWindows& r) {
            const ReportedWindow* now = r.object(p.object, r.window(d.route.window));
            return now != nullptr && now->text != textBefore;
          });
          const ReportedWindow* now = sorted ? sorted->object(p.object, sorted->window(d.route.window)) : nullptr;
          EXPECT_TRUE(now != nullptr && now->text != textBefore) << p.object << " stays \"" << textBefore << "\"";
          break;
        }
        case Effect::Page: {
          clickObject(*before, d.route.window, p.button);
          const auto end = std::chrono::steady_clock::now() + kPatience;
          while (lines(openedPages()) <= pagesBefore && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(100ms);
          EXPECT_GT(lines(openedPages()), pagesBefore) << "no page opens";
          break;
        }
        case Effect::Shows: {
          clickObject(*before, d.route.window, p.button);
          const auto showing = [&](const ReportedWindows& r) {
            const ReportedWindow* page = r.object(p.object, r.window(d.route.window));
            return page != nullptr && page->shown;
          };
          const auto after = reportWhen(showing);
          EXPECT_TRUE(after && showing(*after)) << p.object << " does not show";
          break;
        }
        case Effect::Checks: {
          const ReportedWindow* box = before->object(p.button, dialog);
          ASSERT_TRUE(box != nullptr && box->checked.has_value()) << before->text();
          const bool was = *box->checked;
          clickObject(*before, d.route.window, p.button);
          const auto flipped = [&](const ReportedWindows& r) {
            const ReportedWindow* now = r.object(p.button, r.window(d.route.window));
            return now != nullptr && now->checked == !was;
          };
          const auto after = reportWhen(flipped);
          EXPECT_TRUE(after && flipped(*after)) << p.button << " stays " << (was ? "checked" : "unchecked");
          break;
        }
        case Effect::Chooses: {
          ASSERT_NE(watched, nullptr) << before->text();
          clickObject(*before, d.route.window, p.button);
          ASSERT_TRUE(menuOpen(kPatience)) << "no menu comes up";
          for (int down = 0; down < p.entry; ++down) press("Down");
          press("Return");
          const auto changed = [&](const ReportedWindows& r) {
            const ReportedWindow* now = r.object(p.object, r.window(d.route.window));
            return now != nullptr && now->text != textBefore;
          };
          const auto after = reportWhen(changed);
          EXPECT_TRUE(after && changed(*after)) << p.object << " stays \"" << textBefore << "\"";
          break;
        }
      }
      ASSERT_FALSE(HasFatalFailure());
    }
  }

  void run(const ButtonsOf* begin, const ButtonsOf* end) {
    ASSERT_NO_FATAL_FAILURE(start());
    for (const ButtonsOf* d = begin; d != end; ++d) ASSERT_NO_FATAL_FAILURE(pressEach(*d));
    x.requestClose(*main);
    EXPECT_EQ(serverStatus(), 0) << serverErrors();
    EXPECT_EQ(client->waitForExit(kPatience), 0) << clientErrors();
  }

  std::optional<unsigned long> main;
};

TEST_F(DialogButtons, TheMacrosVariablesAndScriptsButtonsEachDoTheirThing) {
  run(std::begin(kMacrosAndScripts), std::end(kMacrosAndScripts));
}

TEST_F(DialogButtons, TheExportImportHelpAndOptionsPanelButtonsEachDoTheirThing) {
  run(std::begin(kSettingsAndHelp), std::end(kSettingsAndHelp));
}

TEST_F(DialogButtons, TheOptionsSettingsWindowAndHighlightsButtonsEachDoTheirThing) {
  run(std::begin(kOptionsAndSettings), std::end(kOptionsAndSettings));
}

}  // namespace
}  // namespace kestrane::e2e
