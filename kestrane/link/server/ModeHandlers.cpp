// "mode" and "monopolize": game mode on or off (and with it the markup phase), and the main
// window taking over the screen.
#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/servertags/ServerCommandHandler.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/server/AutomationHooks.h"
#include "kestrane/link/server/ClientViewHooks.h"
#include "kestrane/link/server/ServerInterface.h"

namespace kestrane {
namespace {

// Everything around the story window at once: panel groups, hands, quick bar, status bar.
void showSurroundings(bool shown) {
  ClientViewHooks& view = clientViewHooks();
  view.setPanelGroupsHidden(!shown);
  view.setHandDisplaysVisible(shown);
  view.setQuickBarVisible(shown);
  view.setStatusBarVisible(shown);
}

class ModeHandler : public ServerCommandHandler {
 public:
  ModeHandler() : ServerCommandHandler("mode") {}

  TeskDomNode* handle(TeskDomNode* element, TeskDomNode* /*root*/) override {
    ServerInterface& server = ServerInterface::instance();
    const bool game = element->getAttribute("id") == "GAME";
    if (game == server.gameMode()) return nullptr;
    server.setGameMode(game);
    if (game) {
      automationHooks().popInputState();
      showSurroundings(true);
      clientViewHooks().setStoryMaximized(false);
      return nullptr;
    }
    // Received lines are plain text again until the mode text or a 'B' escape comes.
    server.setMarkupMode(false);
    automationHooks().pushInputState();
    if (element->queryAttribute("maximize")) {
      showSurroundings(false);
      clientViewHooks().setStoryMaximized(true);
    }
    return nullptr;
  }
};

class MonopolizeHandler : public ServerCommandHandler {
 public:
  MonopolizeHandler() : ServerCommandHandler("monopolize") {}

  TeskDomNode* handle(TeskDomNode* element, TeskDomNode* /*root*/) override {
    ClientViewHooks& view = clientViewHooks();
    const std::string id = element->getAttribute("id");
    if (id.empty()) {
      view.setPanelGroupsHidden(false);
      view.setStoryMaximized(false);
      view.setHandDisplaysVisible(true);
      view.setQuickBarVisible(true);
      view.setStatusBarVisible(true);
    } else if (id == "main") {
      // Only the presence of the attributes counts.
      view.setPanelGroupsHidden(!element->queryAttribute("showPanels"));
      view.setHandDisplaysVisible(element->queryAttribute("showHands").has_value());
      view.setQuickBarVisible(element->queryAttribute("showQuickLinks").has_value());
      view.setStatusBarVisible(element->queryAttribute("showStatBar").has_value());
      view.setStoryMaximized(true);
    } else {
      debugMessage("only main supported currently " + element->getMarkup(), true);
    }
    return nullptr;
  }
};

ModeHandler modeHandler;
MonopolizeHandler monopolizeHandler;

}  // namespace
}  // namespace kestrane
