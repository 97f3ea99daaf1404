#include "kestrane/link/commands/CommandsInstallation.h"

#include <string>

#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/commands/CommandDatabase.h"
#include "kestrane/link/commands/CommandLinks.h"
#include "kestrane/link/commands/ServerMenu.h"
#include "kestrane/link/server/ClientViewHooks.h"
#include "kestrane/link/text/LinkActions.h"

namespace kestrane {
namespace {

// Object links: the server menu, or the database entry the link names.
class CommandLinkActions : public LinkActions {
 public:
  void requestServerMenu(const std::string& exist, const std::string& noun, skin::Point screen,
                         const TeskDomNode& element) override {
    ServerMenu::instance().request(exist, noun, screen, &element);
  }
  void runDatabaseCommand(const std::string& coord, const std::string& exist, const std::string& noun) override {
    runLinkCommand(coord, exist, noun, nullptr);
  }
};

// The prompt shows the menu that waited for it, and "nomenu" lets the link that waited for one go.
class CommandMenuHooks : public ServerMenuHooks {
 public:
  void showPendingMenu() override { ServerMenu::instance().showPending(); }
  void clearHoverLine() override { commandLinks().clearHoverLine(); }
};

class CommandListSettings : public CommandListFiles {
 public:
  void loadCommandList(const std::string& path) override { CommandDatabase::instance().load(path); }
};

}  // namespace

void releaseCommandsOfMainWindow() {
  CommandDatabase::instance().clear();
  ServerMenu::instance().reset();
}

CommandsInstallation::CommandsInstallation()
    : settings_(std::make_shared<CommandListSettings>()),
      actions_(std::make_shared<CommandLinkActions>()),
      menus_(std::make_shared<CommandMenuHooks>()) {
  ServerMenu::instance();  // the "menu" tag's handler
}

CommandsInstallation::~CommandsInstallation() = default;

}  // namespace kestrane
