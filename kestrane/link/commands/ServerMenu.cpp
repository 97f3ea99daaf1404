/*
 * Carries a clicked object from request to command. A request remembers the object and click point
 * and sends a numbered "_menu" line; the matching reply waits until showPending builds the menu
 * from it, and the choice comes back through onMenuCommand, which uses the remembered object. All
 * steps share this one object's state.
 */
#include "kestrane/link/commands/ServerMenu.h"

#include <optional>
#include <string>

#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/commands/CommandDatabase.h"
#include "kestrane/link/server/ServerInterface.h"

namespace kestrane {

ServerMenu::ServerMenu() : ServerCommandHandler("menu") {}

ServerMenu::~ServerMenu() = default;

void ServerMenu::request(const std::string& objectId, const std::string& noun, skin::Point screen,
                         const TeskDomNode* link) {
  commandLinks().clearHoverLine();
  clickedLink_ = link != nullptr ? link->clone(true) : nullptr;
  objectId_ = objectId;
  noun_ = noun;
  point_ = screen;
  // One digit, as handle compares a single character: the first request sends 1, and 9 is followed
  // by 0.
  sequence_ = sequence_ == '9' ? '0' : static_cast<char>(sequence_ + 1);
  ServerInterface::instance().sendCommand("_menu #" + objectId + " " + sequence_, false, true);
}

TeskDomNode* ServerMenu::handle(TeskDomNode* element, TeskDomNode* /*root*/) {
  const std::optional<std::string> id = element->queryAttribute("id");
  if (id && !id->empty() && (*id)[0] == sequence_) {
    pendingReply_ = take(element);
    pending_ = true;
  } else {
    // A reply to an older request (or none at all).
    debugMessage("menu id didn't match request ", false);
    debugMessage(element->getMarkup(), true);
  }
  return nullptr;
}

void ServerMenu::showPending() {
  if (!pending_ || showing_ || !pendingReply_) return;
  // Cleared before the menu opens, so that a reply arriving while it is up can set the flag again
  // and keep it.
  pending_ = false;
  ServerMenuItems built = buildServerMenu(*pendingReply_, CommandDatabase::instance());
  items_ = std::move(built.items);
  showing_ = true;
  // Lowers the flag on every way out, exceptions included; left up, it would block all later
  // menus.
  struct Shown {
    bool& flag;
    ~Shown() { flag = false; }
  } shown{showing_};
  commandLinks().showPopupMenu(built.menu, point_, this);
}

void ServerMenu::onMenuCommand(int itemId) {
  commandLinks().clearHoverLine();
  if (itemId == 0) return;  // dismissed
  auto found = items_.find(itemId);
  if (found == items_.end()) {
    debugMessage("Menu selection not found ", false);
    logNumber(itemId, true);
    return;
  }
  // Boxes below may run for a while: the item is this call's own.
  const std::unique_ptr<TeskDomNode> item = found->second->clone(true);
  const std::optional<std::string> cmd = item->queryAttribute("cmd");
  if (item->getName() == "fe") {
    if (cmd && *cmd == "options") {
      // The old window goes before the new one is made. The pointer is already null while the old
      // one is destroyed, so a forgetMoreOptions call from it matches nothing.
      options_.reset();
      options_ = moreOptionsWindows().openMoreOptions(objectId_, noun_);
    } else {
      showPopupMessage(item->getMarkup(), "Error");
    }
    return;
  }
  if (cmd) {
    const std::string text = item->getAttribute("text");
    ServerInterface& server = ServerInterface::instance();
    server.echoCommand(text.empty() ? *cmd : text);
    server.sendCommand(*cmd, false, true);
    return;
  }
  const TeskDomNode* entry = CommandDatabase::instance().findFor(*item);
  if (entry == nullptr) {
    showPopupMessage("menu selection not found", "Error");
    return;
  }
  const std::string itemNoun = item->getAttribute("noun");
  const std::optional<std::string> exist = item->queryAttribute("exist");
  // The id text goes in after "#": object 41 without a path turns "look #" into "look #41". An
  // "exist" that is present but empty still wins over the noun.
  CommandDatabase::runCommand(entry, objectId_ + item->getAttribute("path"), noun_, itemNoun, exist ? *exist : itemNoun,
                              clickedLink_.get());
}

void ServerMenu::reset() {
  clickedLink_.reset();
  pendingReply_.reset();
  pending_ = false;
  items_.clear();
  options_.reset();
}

void ServerMenu::forgetMoreOptions(const MoreOptionsWindow* window) {
  // Released, not reset: the window is already going away, and deleting it here would destroy it
  // twice.
  if (window != nullptr && options_.get() == window) (void)options_.release();
}

}  // namespace kestrane
