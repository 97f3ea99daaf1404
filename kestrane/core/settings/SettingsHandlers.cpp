#include "kestrane/core/settings/SettingsHandlers.h"

#include "kestrane/core/linkseam/LinkHooks.h"
#include "kestrane/core/messages/Reports.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/settings/SettingsFolders.h"
#include "kestrane/core/xml/TeskDomNode.h"

namespace kestrane {
namespace {

SettingsInfoHandler settingsInfoHandler;
SentSettingsHandler sentSettingsHandler;
PlayerIdHandler playerIdHandler;
ForceSaveHandler forceSaveHandler;

}  // namespace

TeskDomNode* SettingsInfoHandler::handle(TeskDomNode* element, TeskDomNode* /*root*/) {
  Settings* settings = Settings::instance();
  settings->setInstance(element->getAttribute("instance"));
  settings->compareWithServer(element);
  return nullptr;
}

TeskDomNode* SentSettingsHandler::handle(TeskDomNode* /*element*/, TeskDomNode* /*root*/) {
  Settings* settings = Settings::instance();
  if (settings->serverSettingsReceived()) return nullptr;
  reports().message("Error", "Didn't receive settings from the server");
  settings->activate();
  settings->checkServerLimit();
  settings->upload();
  return nullptr;
}

TeskDomNode* PlayerIdHandler::handle(TeskDomNode* element, TeskDomNode* /*root*/) {
  const std::string id = element->getAttribute("id");
  // The id names a file: one that could lead out of the settings folder is refused, and the id
  // of the character before is forgotten, so that nothing is written into its file.
  if (!id.empty() && !isSafeSettingsName(id)) {
    Settings::instance()->setPlayerId("");
    linkHooks().reportError("refused player id [" + printableName(id) + "]");
    return nullptr;
  }
  Settings::instance()->setPlayerId(id);
  return nullptr;
}

TeskDomNode* ForceSaveHandler::handle(TeskDomNode* /*element*/, TeskDomNode* /*root*/) {
  Settings* settings = Settings::instance();
  settings->checkServerLimit();
  settings->upload();
  return nullptr;
}

}  // namespace kestrane
