#include "kestrane/automation/scripts/ScriptLink.h"

#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/server/AutomationHooks.h"
#include "kestrane/link/server/ServerInterface.h"

namespace kestrane {
namespace {

std::shared_ptr<ScriptLink>& slot() {
  static std::shared_ptr<ScriptLink> link;
  return link;
}

}  // namespace

void ScriptLink::sendCommand(const std::string& text, bool echo, bool activity) {
  ServerInterface::instance().sendCommand(text, echo, activity);
}

void ScriptLink::sendUserCommand(const std::string& text, bool echo, bool scriptPrefixAllowed) {
  ServerInterface::instance().sendUserCommand(text, echo, scriptPrefixAllowed);
}

bool ScriptLink::promptShown() const { return ServerInterface::instance().promptShown(); }

ScriptLink& scriptLink() {
  auto& link = slot();
  if (!link) link = std::make_shared<ScriptLink>();
  return *link;
}

ScriptLinkInstallation::ScriptLinkInstallation(std::shared_ptr<ScriptLink> link) : replaced_(std::move(slot())) {
  slot() = std::move(link);
}

ScriptLinkInstallation::~ScriptLinkInstallation() { slot() = std::move(replaced_); }

std::string scriptPrefix() {
  const TeskDomNode* scripts = Settings::instance()->findSection("scripts");
  return scripts != nullptr ? scripts->getAttribute("prefix") : std::string();
}

}  // namespace kestrane
