/*
 * Carries out the client's built-in commands, mostly by passing them on to the part of the program
 * that does the work, such as the script interpreter, the server link or the table of window
 * commands. Each command name has one static object, and commands that differ only in name or
 * distance share a class. The link switch keeps its state twice, as a flag and as a settings
 * entry, and so has one path for each direction.
 */
#include "kestrane/automation/commands/ClientCommands.h"

#include "kestrane/automation/input/CommandLineLinks.h"
#include "kestrane/automation/input/MacroSets.h"
#include "kestrane/automation/input/MainInput.h"
#include "kestrane/automation/scripts/ScriptInterpreter.h"
#include "kestrane/automation/scripts/ScriptRuntime.h"
#include "kestrane/automation/variables/VariableExpansion.h"
#include "kestrane/core/messages/ClientFlags.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/settings/SettingsChange.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/link/windows/WindowCommands.h"
#include "kestrane/platform/TextCase.h"

namespace kestrane {
namespace {

ToggleLinksMacro toggleLinksMacro;
MacroSetMacro macroSetMacro;
RestMacro restMacro;
MoveCommand moveCommand;
PauseScriptMacro pauseScriptMacro;
ScrollCommand pageUpCommand("pageUp", -1, 0);
ScrollCommand pageDownCommand("pageDown", 1, 0);
ScrollCommand lineUpCommand("lineUp", 0, -1);
ScrollCommand lineDownCommand("lineDown", 0, 1);
// Far past the 900 pages at which a scroll means the very top or end, so the length of the text
// doesn't matter.
ScrollCommand bufferTopCommand("bufferTop", -999, 0);
ScrollCommand bufferBottomCommand("bufferBottom", 999, 0);
WindowCommandMacro cycleWindowsCommand("cycleWindows");
WindowCommandMacro cycleReverseCommand("cycleWindowsReverse");
WindowCommandMacro toggleLeftPanelCommand("toggleLeftpanel");
WindowCommandMacro toggleRightPanelCommand("toggleRightpanel");

}  // namespace

void ToggleLinksMacro::execute(std::string) {
  bool& shown = clientFlags().showLinksFlag;
  shown = !shown;
  // Without the entry the flag still flips, but nothing is stored. The change object lives until
  // the block closes, so it spans the attribute's write and is gone before the redraw.
  if (TeskDomNode* option = Settings::instance()->findEntry("options", "showLinks")) {
    SettingsChange change(option);
    option->setAttribute("checked", shown ? "1" : "0");
  }
  commandLineLinks().redrawMainWindow();
}

void ToggleLinksMacro::settingsChanged(std::uint32_t flags) {
  if ((flags & kSettingsOptions) == 0) return;
  const TeskDomNode* option = Settings::instance()->findEntry("options", "showLinks");
  // Only an explicit "0" hides links: a missing entry or any other value shows them.
  clientFlags().showLinksFlag = option == nullptr || option->getAttribute("checked") != "0";
  commandLineLinks().redrawMainWindow();
}

void MacroSetMacro::execute(std::string argument) { selectMacroSet(argument); }

void RestMacro::execute(std::string) { MainInput::instance().enterRestMode(); }

void MoveCommand::execute(std::string argument) {
  ServerInterface::instance().sendUserCommand(expandVariablesChecked(argument, nullptr), true, true);
}

void PauseScriptMacro::execute(std::string) { ScriptInterpreter::setPaused(!ScriptRuntime::instance().paused); }

void ScrollCommand::execute(std::string) { commandLineLinks().scrollActiveStreamWindow(pages_, lines_); }

void WindowCommandMacro::execute(std::string argument) {
  for (const WindowCommand& command : windowCommands()) {
    // Matched regardless of letter case. The first match runs and ends the loop, so the table
    // isn't read again after a command has run; with no match nothing happens.
    if (platform::equalsNoCase(command.name, name())) {
      command.execute(argument);
      return;
    }
  }
}

}  // namespace kestrane
