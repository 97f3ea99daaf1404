#pragma once
// The built-in commands of the client beyond the line itself: "ToggleLinks", "macroSet", "rest",
// "move", "PauseScript", the window commands ("cycleWindows", "cycleWindowsReverse",
// "toggleLeftpanel", "toggleRightpanel") and the scrolling of the active stream window
// ("pageUp", "pageDown", "lineUp", "lineDown", "bufferTop", "bufferBottom").
#include <cstdint>
#include <string>

#include "kestrane/automation/macros/MacroCommand.h"
#include "kestrane/core/settings/SettingUser.h"

namespace kestrane {

// Flips whether links are shown in stream text (the "options" entry "showLinks"); follows that
// option when the settings change.
class ToggleLinksMacro : public MacroCommand, public SettingUser {
 public:
  ToggleLinksMacro() : MacroCommand("ToggleLinks"), SettingUser(0) {}
  void execute(std::string argument) override;
  void settingsChanged(std::uint32_t flags) override;
};

// "{macroSet}2" makes set 2 active.
class MacroSetMacro : public MacroCommand {
 public:
  MacroSetMacro() : MacroCommand("macroSet") {}
  void execute(std::string argument) override;
};

class RestMacro : public MacroCommand {
 public:
  RestMacro() : MacroCommand("rest") {}
  void execute(std::string argument) override;
};

// The argument, variables expanded, on the road of a typed command.
class MoveCommand : public MacroCommand {
 public:
  MoveCommand() : MacroCommand("move") {}
  void execute(std::string argument) override;
};

// Pauses the current script, or resumes it when paused.
class PauseScriptMacro : public MacroCommand {
 public:
  PauseScriptMacro() : MacroCommand("PauseScript") {}
  void execute(std::string argument) override;
};

// Scrolls the active stream window by pages and lines; beyond 900 pages to the top or the end.
class ScrollCommand : public MacroCommand {
 public:
  ScrollCommand(std::string name, int pages, int lines) : MacroCommand(std::move(name)), pages_(pages), lines_(lines) {}
  void execute(std::string argument) override;

 private:
  int pages_;
  int lines_;
};

// One of the window commands of the frames and panels, looked up when it runs (the panel groups
// come and go with the main window).
class WindowCommandMacro : public MacroCommand {
 public:
  explicit WindowCommandMacro(std::string name) : MacroCommand(std::move(name)) {}
  void execute(std::string argument) override;
};

}  // namespace kestrane
