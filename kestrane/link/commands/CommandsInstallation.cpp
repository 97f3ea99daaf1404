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
  explicit CommandLinkActions(LinkActions& next) : next_(next) {}
  void openUrl(const std::string& href) override { next_.openUrl(href); }
  void renderCommandEcho(const TeskDomNode& element) override { next_.renderCommandEcho(element); }
  void requestServerMenu(const std::string& exist, const std::string& noun, skin::Point screen,
                         const TeskDomNode& element) override {
    ServerMenu::instance().request(exist, noun, screen, &element);
  }
  void runDatabaseCommand(const std::string& coord, const std::string& exist, const std::string& noun) override {
    runLinkCommand(coord, exist, noun, nullptr);
  }
  std::int64_t annotate(skin::WindowId window, const EdgeRect& rect, int seconds, std::int64_t now) override {
    return next_.annotate(window, rect, seconds, now);
  }

 private:
  LinkActions& next_;
};

// The prompt shows the menu that waited for it, and "nomenu" lets the link that waited for one go.
class CommandViewHooks : public ClientViewHooks {
 public:
  explicit CommandViewHooks(ClientViewHooks& next) : next_(next) {}
  void setPanelGroupsHidden(bool hidden) override { next_.setPanelGroupsHidden(hidden); }
  void setHandDisplaysVisible(bool visible) override { next_.setHandDisplaysVisible(visible); }
  void setQuickBarVisible(bool visible) override { next_.setQuickBarVisible(visible); }
  void setStatusBarVisible(bool visible) override { next_.setStatusBarVisible(visible); }
  void setStoryMaximized(bool on) override { next_.setStoryMaximized(on); }
  void setMainWindowTitle(const std::string& title) override { next_.setMainWindowTitle(title); }
  void showPendingMenu() override { ServerMenu::instance().showPending(); }
  void clearHoverLine() override { commandLinks().clearHoverLine(); }

 private:
  ClientViewHooks& next_;
};

class CommandListSettings : public SettingsHooks {
 public:
  void loadCommandList(const std::string& path) override { CommandDatabase::instance().load(path); }
};

}  // namespace

void releaseCommandsOfMainWindow() {
  CommandDatabase::instance().clear();
  ServerMenu::instance().reset();
}

CommandsInstallation::CommandsInstallation()
    : settings_(std::make_unique<SettingsHooksInstallation>(std::make_shared<CommandListSettings>())),
      actions_(std::make_unique<LinkActionsInstallation>(std::make_shared<CommandLinkActions>(linkActions()))),
      view_(std::make_unique<ClientViewHooksInstallation>(std::make_shared<CommandViewHooks>(clientViewHooks()))) {
  ServerMenu::instance();  // the "menu" tag's handler
}

CommandsInstallation::~CommandsInstallation() {
  view_.reset();
  actions_.reset();
  settings_.reset();
}

}  // namespace kestrane
