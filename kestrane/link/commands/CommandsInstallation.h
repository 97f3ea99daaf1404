#pragma once
// Hands the command database and the server menus to the layers below for as long as it lives:
// the settings store loads the character's cached command list as soon as it knows the
// character's folder; a clicked object link asks for its server menu or runs the database entry
// it names; the prompt shows the menu that waited for it; and the server menu is made, so that it
// takes the "menu" tag. The program makes one at start-up; tests make their own.
#include <memory>

#include "kestrane/core/settings/CommandListHooks.h"

namespace kestrane {

// What the main window's destruction releases: the command list (which writes its "Dumping old
// command list" log line) and what the server menu holds.
void releaseCommandsOfMainWindow();

class CommandsInstallation {
 public:
  CommandsInstallation();
  ~CommandsInstallation();
  CommandsInstallation(const CommandsInstallation&) = delete;
  CommandsInstallation& operator=(const CommandsInstallation&) = delete;

 private:
  CommandListHooksInstallation hooks_;
};

}  // namespace kestrane
