#include "kestrane/link/commands/CommandListHandlers.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/settings/SettingsFolders.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/commands/CommandDatabase.h"
#include "kestrane/link/commands/CommandLinks.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/platform/AtomicFile.h"
#include "kestrane/platform/FolderBound.h"

namespace kestrane {
namespace {

// The key that switches the server to markup, and the time it is given before the next line.
constexpr const char* kMarkupKey = "JjNmKuQ";
constexpr std::int64_t kMarkupKeyWait = 100;

std::optional<std::string> readWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return bytes.str();
}

// Puts the default cache named by the server in place of a missing one: from the per-user
// settings folder, else from the settings folder. A failure is silent: the server then sends the
// whole list.
void copyDefaultCache(const std::string& name) {
  // The name comes from the server: one that would leave those folders is refused.
  if (!platform::staysInsideFolder(name)) {
    debugMessage("default command list refused, not a folder of the settings: [" + name + "]", true);
    return;
  }
  CommandDatabase& database = CommandDatabase::instance();
  const std::string& target = database.cachePath();
  std::error_code ec;
  if (target.empty() || std::filesystem::exists(target, ec)) return;
  const std::string tail = name + "/" + CommandDatabase::kCacheFileName;
  for (const std::string& source : {userSettingsDirectory() + tail, settingsDirectory() + tail}) {
    const std::optional<std::string> bytes = readWholeFile(source);
    if (bytes && platform::writeFileAtomically(target, *bytes).ok()) {
      database.log("Copying [" + source + "]");
      return;
    }
  }
}

}  // namespace

TeskDomNode* CmdListHandler::handle(TeskDomNode* element, TeskDomNode* /*root*/) {
  CommandDatabase& database = CommandDatabase::instance();
  database.log("Received " + element->getMarkup().substr(0, 100));
  database.apply(element);
  return nullptr;
}

TeskDomNode* CmdTimestampHandler::handle(TeskDomNode* element, TeskDomNode* /*root*/) {
  CommandDatabase& database = CommandDatabase::instance();
  database.log("received " + element->getMarkup());
  database.save(element->getAttribute("data"));
  return nullptr;
}

TeskDomNode* NoVerbUpdatesHandler::handle(TeskDomNode* element, TeskDomNode* /*root*/) {
  CommandDatabase::instance().log("received " + element->getMarkup());
  return nullptr;
}

TeskDomNode* UpdateVerbsHandler::handle(TeskDomNode* element, TeskDomNode* /*root*/) {
  updateVerbs(*element);
  return nullptr;
}

void UpdateVerbsHandler::updateVerbs(const TeskDomNode& element) {
  CommandDatabase& database = CommandDatabase::instance();
  ServerInterface& server = ServerInterface::instance();
  database.log("received " + element.getMarkup());
  if (!server.isMarkupMode()) {
    server.sendCommand(kMarkupKey, false, true);
    commandLinks().pause(kMarkupKeyWait);
  }
  const std::optional<std::string> defaultCache = element.queryAttribute("default");
  if (element.queryAttribute("clear")) database.clear();
  if (database.empty() && defaultCache) {
    copyDefaultCache(*defaultCache);
    if (!database.cachePath().empty()) database.load(database.cachePath());
  }
  const std::string line = "_menu update " + database.timestamp();
  database.log("sending " + line);
  server.sendCommand(line, false, true);
}

namespace {

CmdListHandler cmdListHandler;
CmdTimestampHandler cmdTimestampHandler;
NoVerbUpdatesHandler noVerbUpdatesHandler;
UpdateVerbsHandler updateVerbsHandler;

}  // namespace

}  // namespace kestrane
