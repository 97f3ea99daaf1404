/*
 * Turns two server tags into calls on one shared Surroundings. The mode handler compares the tag
 * with the game mode held by ServerInterface and acts only on a change, saving or restoring the
 * input state with it. The monopolize handler keeps no state and applies what each tag says. Both
 * handle methods return null.
 */
#include "kestrane/app/ModeTags.h"

#include <string>

#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/servertags/ServerCommandHandler.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/server/AutomationHooks.h"
#include "kestrane/link/server/ServerInterface.h"

namespace kestrane {
namespace {

// Everything around the story window at once: panel groups, hands, quick bar, status bar.
void showAll(Surroundings& view, bool shown) {
  // The panel call takes "hidden" where the other three take "visible", hence the negation.
  view.setPanelGroupsHidden(!shown);
  view.setHandDisplaysVisible(shown);
  view.setQuickBarVisible(shown);
  view.setStatusBarVisible(shown);
}

}  // namespace

class ModeTags::ModeHandler : public ServerCommandHandler {
 public:
  explicit ModeHandler(Surroundings& view) : ServerCommandHandler("mode"), view_(view) {}

  TeskDomNode* handle(TeskDomNode* element, TeskDomNode* /*root*/) override {
    ServerInterface& server = ServerInterface::instance();
    const bool game = element->getAttribute("id") == "GAME";
    // A repeated tag for the current mode stops here; otherwise the input state would be pushed or
    // popped a second time and the pairs would no longer match.
    if (game == server.gameMode()) return nullptr;
    server.setGameMode(game);
    if (game) {
      automationHooks().popInputState();
      showAll(view_, true);
      view_.setStoryMaximized(false);
      return nullptr;
    }
    // Received lines are plain text again until the mode text or a 'B' escape comes.
    server.setMarkupMode(false);
    // Saved on leaving game mode and popped when it comes back.
    automationHooks().pushInputState();
    // Without the attribute the surroundings stay as they are; only the mode, the markup and the
    // input state change.
    if (element->queryAttribute("maximize")) {
      showAll(view_, false);
      view_.setStoryMaximized(true);
    }
    return nullptr;
  }

 private:
  Surroundings& view_;
};

class ModeTags::MonopolizeHandler : public ServerCommandHandler {
 public:
  explicit MonopolizeHandler(Surroundings& view) : ServerCommandHandler("monopolize"), view_(view) {}

  TeskDomNode* handle(TeskDomNode* element, TeskDomNode* /*root*/) override {
    const std::string id = element->getAttribute("id");
    // An empty id ends the takeover and shows everything again, whatever the earlier tag had
    // hidden.
    if (id.empty()) {
      view_.setPanelGroupsHidden(false);
      view_.setStoryMaximized(false);
      view_.setHandDisplaysVisible(true);
      view_.setQuickBarVisible(true);
      view_.setStatusBarVisible(true);
    } else if (id == "main") {
      // Only the presence of the attributes counts.
      view_.setPanelGroupsHidden(!element->queryAttribute("showPanels"));
      // Even showHands="" keeps the hands visible; leaving the attribute out hides them.
      view_.setHandDisplaysVisible(element->queryAttribute("showHands").has_value());
      view_.setQuickBarVisible(element->queryAttribute("showQuickLinks").has_value());
      view_.setStatusBarVisible(element->queryAttribute("showStatBar").has_value());
      view_.setStoryMaximized(true);
    } else {
      // Any other id leaves the view untouched and is only logged.
      debugMessage("only main supported currently " + element->getMarkup(), true);
    }
    return nullptr;
  }

 private:
  Surroundings& view_;
};

// Both handlers keep a reference to the surroundings, which must therefore outlive this object.
ModeTags::ModeTags(Surroundings& surroundings)
    : mode_(std::make_unique<ModeHandler>(surroundings)),
      monopolize_(std::make_unique<MonopolizeHandler>(surroundings)) {}

// Defined here because the unique_ptr members need the complete handler classes to delete them.
ModeTags::~ModeTags() = default;

}  // namespace kestrane
