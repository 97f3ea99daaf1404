#pragma once
// Connects the command line to the windows around it and to the server's command list for as
// long as it lives: the line's commands act on the real stream windows (StreamCommandLineLinks),
// a text window's "paste to the command line" and the windows' focus requests reach the line
// (CommandInputHooks), and the command database and the server menus take the object links, the
// "cmdlist" and "menu" tags and the prompt (CommandsInstallation). The program makes it at
// start-up; tests make their own.
#include <memory>

#include "kestrane/automation/input/CommandLineLinks.h"
#include "kestrane/link/commands/CommandsInstallation.h"
#include "kestrane/link/windows/WindowsHooks.h"

namespace kestrane {

class CommandInputInstallation {
 public:
  CommandInputInstallation();
  ~CommandInputInstallation();
  CommandInputInstallation(const CommandInputInstallation&) = delete;
  CommandInputInstallation& operator=(const CommandInputInstallation&) = delete;

 private:
  CommandLineLinksInstallation links_;
  CommandInputHooksInstallation input_;
  CommandsInstallation commands_;
};

}  // namespace kestrane
