#include "kestrane/link/commands/CommandsInstallation.h"

#include <string>

#include "kestrane/link/commands/CommandDatabase.h"
#include "kestrane/link/commands/ServerMenu.h"

namespace kestrane {

void releaseCommandsOfMainWindow() {
  CommandDatabase::instance().clear();
  ServerMenu::instance().reset();
}

CommandsInstallation::CommandsInstallation() : previousLoad_(std::move(settingsHooks().loadCommandList)) {
  ServerMenu::instance();  // the "menu" tag's handler
  settingsHooks().loadCommandList = [](const std::string& path) { CommandDatabase::instance().load(path); };
}

CommandsInstallation::~CommandsInstallation() { settingsHooks().loadCommandList = std::move(previousLoad_); }

}  // namespace kestrane
