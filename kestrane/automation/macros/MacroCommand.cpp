/*
 * Keeps one table from upper-cased name to command. Constructor, destructor and lookup all
 * upper-case the name first, so they agree on the key.
 */
#include "kestrane/automation/macros/MacroCommand.h"

#include <map>

#include "kestrane/core/ui/StringHelpers.h"

namespace kestrane {
namespace {

using Registry = std::map<std::string, MacroCommand*, std::less<>>;
// Null while no command is registered: commands destroyed at exit never outlive it.
Registry* registry = nullptr;

}  // namespace

MacroCommand::MacroCommand(std::string name) : name_(std::move(name)) {
  if (registry == nullptr) registry = new Registry();
  registry->try_emplace(toUpperCase(name_), this);
}

MacroCommand::~MacroCommand() {
  if (registry == nullptr) return;
  auto found = registry->find(toUpperCase(name_));
  // A command whose name was already taken never got an entry. Comparing with this keeps its end
  // from removing the first holder's.
  if (found != registry->end() && found->second == this) registry->erase(found);
  if (registry->empty()) {
    // The pointer goes back to null so that a later registration makes a new table.
    delete registry;
    registry = nullptr;
  }
}

MacroCommand* MacroCommand::find(std::string_view name) {
  if (registry == nullptr) return nullptr;
  auto found = registry->find(toUpperCase(name));
  return found != registry->end() ? found->second : nullptr;
}

bool MacroCommand::registryExists() { return registry != nullptr; }

}  // namespace kestrane
