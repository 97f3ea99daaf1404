/*
 * Forwards what scripts send to the server connection and reads the script prefix from the
 * settings.
 */
#include "kestrane/automation/scripts/ScriptLink.h"

#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/server/AutomationHooks.h"
#include "kestrane/link/server/ServerInterface.h"

namespace kestrane {

void ScriptLink::sendCommand(const std::string& text, bool echo, bool activity) {
  ServerInterface::instance().sendCommand(text, echo, activity);
}

void ScriptLink::sendUserCommand(const std::string& text, bool echo, bool scriptPrefixAllowed) {
  ServerInterface::instance().sendUserCommand(text, echo, scriptPrefixAllowed);
}

bool ScriptLink::promptShown() const { return ServerInterface::instance().promptShown(); }

// Looked up afresh on each call, so a changed setting counts from the next call. A missing
// "scripts" section gives an empty prefix.
std::string scriptPrefix() {
  const TeskDomNode* scripts = Settings::instance()->findSection("scripts");
  return scripts != nullptr ? scripts->getAttribute("prefix") : std::string();
}

}  // namespace kestrane
