#pragma once
// Connects the command line to the windows around it and to the server's command list for as
// long as it lives: the line's commands act on the real stream windows (StreamCommandLineLinks),
// a text window's "paste to the command line" and the windows' focus requests reach the line, and
// the command database and the server menus take the object links, the "cmdlist" and "menu" tags
// and the prompt (CommandsInstallation). Every hook it does not serve goes on to the one installed
// before it; the program makes it after its own hooks (which replace what was there before them)
// and ends it before them. Tests make their own.
#include <memory>

#include "kestrane/automation/input/CommandLineLinks.h"
#include "kestrane/link/streams/StreamHooks.h"
#include "kestrane/link/windows/WindowsHooks.h"

namespace kestrane {

class CommandsInstallation;

class CommandInputInstallation {
 public:
  CommandInputInstallation();
  ~CommandInputInstallation();
  CommandInputInstallation(const CommandInputInstallation&) = delete;
  CommandInputInstallation& operator=(const CommandInputInstallation&) = delete;

 private:
  std::unique_ptr<CommandLineLinksInstallation> links_;
  std::unique_ptr<StreamHooksInstallation> streams_;
  std::unique_ptr<WindowsHooksInstallation> windows_;
  std::unique_ptr<CommandsInstallation> commands_;
};

}  // namespace kestrane
