// Every button of the default skin's dialogs does something the player sees: it closes its
// dialog, opens another window, sorts a list, or opens a page in the browser. One program serves
// a group of dialogs; each dialog opens the player's way again whenever a button closed it.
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
  Closes,  // the dialog goes
  Opens,   // the skinned window `window` shows with its button `object`, which closes it again
  Native,  // a desktop dialog (a box, a file chooser) titled `window` comes up
  Sorts,   // the sort arrow `object` changes
  Page,    // the browser is asked for a page
};

struct Press {
  const char* button;
  Effect effect;
  const char* window = nullptr;
  const char* object = nullptr;
};

struct ButtonsOf {
  DialogRoute route;
  std::vector<Press> presses;
};

const ButtonsOf kMacrosAndScripts[] = {
    {{DialogWay::Keys, "ctrl+alt+m", "Macros", "MacroAdd", "Macros"},
     {{"MacroAdd", Effect::Opens, "AddMacro", "AddMacroCancel"},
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
      {"VarNames", Effect::Sorts, nullptr, "NamesArrow"},
      {"VarValues", Effect::Sorts, nullptr, "ValuesArrow"},
      {"close", Effect::Closes},
      {"VarCancel", Effect::Closes},
      {"VarOkay", Effect::Closes}}},
    {{DialogWay::Panel, "ScriptsButton", "Scripts", "ScriptAdd", "Scripts"},
     {{"ScriptAdd", Effect::Opens, "AddEditScript", "ScriptCancel"},
      {"ScriptVar", Effect::Opens, "VarDialog", "VarCancel"},
      {"ScriptEdit", Effect::Native, "Nothing selected"},
      {"ScriptRun", Effect::Native, "Nothing selected"},
      {"ScriptDelete", Effect::Native, "Nothing selected"},
      {"ScriptNames", Effect::Sorts, nullptr, "NamesArrow"},
      {"ScriptComments", Effect::Sorts, nullptr, "CommentsArrow"},
      {"scriptRefLink", Effect::Page},
      {"ScriptImport", Effect::Opens, "ImportScriptDialog", "Cancel"},
      {"close", Effect::Closes},
      {"ScriptCancel", Effect::Closes},
      {"ScriptOkay", Effect::Closes}}},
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

const ButtonsOf kOptionsAndSettings[] = {
    {{DialogWay::Panel, "MiscellaneousButton", "MiscOptionsDialog", "Okay", "Advanced Options"},
     {{"close", Effect::Closes}, {"Cancel", Effect::Closes}, {"Okay", Effect::Closes}}},
    {{DialogWay::Panel, "LocationSettingsButton", "SettingsLocationDialog", "Okay", "Settings Location"},
     {{"close", Effect::Closes}, {"Cancel", Effect::Closes}, {"Okay", Effect::Closes}}},
    {{DialogWay::LineMenu, nullptr, "CommandInputDialog", "CIOkay", "Command Input"},
     {{"close", Effect::Closes}, {"CICancel", Effect::Closes}, {"CIOkay", Effect::Closes}}},
    {{DialogWay::StoryMenu, nullptr, "WindowSettings", "WSOkay", "Window Settings"},
     {{"close", Effect::Closes}, {"WSCancel", Effect::Closes}, {"WSOkay", Effect::Closes}}},
    {{DialogWay::Keys, "ctrl+alt+h", "Highlights", "PresetOkay", "Text Highlights"},
     {{"close", Effect::Closes}, {"PresetCancel", Effect::Closes}, {"PresetOkay", Effect::Closes}}},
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

  // Waits until no desktop window of that title is left.
  bool nativeGone(const std::string& title) {
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (x.findWindow(title) && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(100ms);
    return !x.findWindow(title);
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
      const ReportedWindow* arrow = p.object != nullptr ? before->object(p.object, dialog) : nullptr;
      const std::string arrowBefore = arrow != nullptr ? arrow->text : std::string();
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
          ASSERT_NE(arrow, nullptr) << before->text();
          clickObject(*before, d.route.window, p.button);
          const auto sorted = reportWhen([&](const ReportedWindows& r) {
            const ReportedWindow* now = r.object(p.object, r.window(d.route.window));
            return now != nullptr && now->text != arrowBefore;
          });
          const ReportedWindow* now = sorted ? sorted->object(p.object, sorted->window(d.route.window)) : nullptr;
          EXPECT_TRUE(now != nullptr && now->text != arrowBefore) << p.object << " stays \"" << arrowBefore << "\"";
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

TEST_F(DialogButtons, TheOptionsSettingsAndHighlightsButtonsCloseTheirDialogs) {
  run(std::begin(kOptionsAndSettings), std::end(kOptionsAndSettings));
}

}  // namespace
}  // namespace kestrane::e2e
