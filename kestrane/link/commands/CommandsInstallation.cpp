#include "kestrane/link/commands/CommandsInstallation.h"

#include <string>

#include "kestrane/core/settings/CommandListHooks.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/commands/CommandDatabase.h"
#include "kestrane/link/commands/CommandLinks.h"
#include "kestrane/link/commands/ServerMenu.h"

namespace kestrane {
namespace {

// The settings' cached command list, object links (the server menu, or the database entry the link
// names), the menu that waited for the prompt, and "nomenu" letting the link that waited for one go.
class CommandListOfTheLink : public CommandListHooks {
 public:
  void loadCommandList(const std::string& path) override { CommandDatabase::instance().load(path); }
  void requestServerMenu(const std::string& exist, const std::string& noun, skin::Point screen,
                         const TeskDomNode& element) override {
    ServerMenu::instance().request(exist, noun, screen, &element);
  }
  void runDatabaseCommand(const std::string& coord, const std::string& exist, const std::string& noun) override {
    runLinkCommand(coord, exist, noun, nullptr);
  }
  void showPendingMenu() override { ServerMenu::instance().showPending(); }
  void clearHoverLine() override { commandLinks().clearHoverLine(); }
};

}  // namespace

void releaseCommandsOfMainWindow() {
  CommandDatabase::instance().clear();
  ServerMenu::instance().reset();
}

CommandsInstallation::CommandsInstallation() : hooks_(std::make_shared<CommandListOfTheLink>()) {
  ServerMenu::instance();  // the "menu" tag's handler
}

CommandsInstallation::~CommandsInstallation() = default;

}  // namespace kestrane
