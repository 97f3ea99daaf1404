/*
 * Keeps the table of script verbs, from lower-cased name to command object. Constructors add to
 * it, destructors remove from it, and find reads it; the message helpers put the verb's name in
 * front.
 */
#include "kestrane/automation/scripts/ScriptCommand.h"

#include <map>

#include "kestrane/automation/scripts/ScriptInterpreter.h"
#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/core/ui/StringHelpers.h"

namespace kestrane {
namespace {

std::map<std::string, ScriptCommand*, std::less<>>& registry() {
  // Created on first use, since verbs are globals in several files with no fixed order of
  // construction between them.
  static std::map<std::string, ScriptCommand*, std::less<>> commands;
  return commands;
}

}  // namespace

ScriptCommand::ScriptCommand(std::string name) : name_(std::move(name)) {
  if (!registry().emplace(toLowerCase(name_), this).second)
    showPopupMessage("duplicate script command handler for " + name_, "Error");
}

ScriptCommand::~ScriptCommand() {
  auto found = registry().find(toLowerCase(name_));
  // The pointer check keeps a refused duplicate from removing the first command's entry when it is
  // destroyed.
  if (found != registry().end() && found->second == this) registry().erase(found);
}

ScriptCommand* ScriptCommand::find(std::string_view lowerCasedName) {
  auto found = registry().find(lowerCasedName);
  return found != registry().end() ? found->second : nullptr;
}

void ScriptCommand::report(ScriptInterpreter& script, std::string_view message) const {
  script.echo(name_ + ": " + std::string(message));
}

void ScriptCommand::warn(std::string_view message) const {
  ScriptInterpreter::scriptWarn(name_ + ": " + std::string(message));
}

void ScriptCommand::fail(ScriptInterpreter& script, std::string_view message) const {
  script.error(name_ + ": " + std::string(message));
}

std::int32_t ScriptCommand::number(std::string_view text) { return stringToInt(text); }

}  // namespace kestrane
