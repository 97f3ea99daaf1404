#include "kestrane/link/commands/CommandsInstallation.h"

#include <string>

#include "kestrane/link/commands/CommandDatabase.h"

namespace kestrane {

CommandsInstallation::CommandsInstallation() : previousLoad_(std::move(settingsHooks().loadCommandList)) {
  settingsHooks().loadCommandList = [](const std::string& path) { CommandDatabase::instance().load(path); };
}

CommandsInstallation::~CommandsInstallation() { settingsHooks().loadCommandList = std::move(previousLoad_); }

}  // namespace kestrane
