#pragma once
// The menu of a game object shown as a link: the client asks the server which actions apply
// ("_menu #" + the object's id + a request number), keeps the matching "menu" reply until the
// next prompt, then pops it up at the point of the click, with its categories and submenus, and
// runs the item the player chooses.
#include <map>
#include <memory>
#include <string>

#include "kestrane/core/servertags/ServerCommandHandler.h"
#include "kestrane/core/skinhost/MenuCallbackInterface.h"
#include "kestrane/link/commands/CommandLinks.h"
#include "kestrane/platform/Singleton.h"
#include "kestrane/skin/Geometry.h"
#include "kestrane/skin/Menu.h"

namespace kestrane {

class CommandDatabase;
class TeskDomNode;

// A built menu: what is shown, and the item element behind every id (copies, so that a reply
// replaced while the menu is up never takes an item from under the choice).
struct ServerMenuItems {
  skin::Menu menu;
  std::map<int, std::unique_ptr<TeskDomNode>> items;
};

// Builds the pop-up menu of a reply: items grouped by category key in the order of "cat_list",
// a separator between categories, submenus from the category's path after "_" (levels split by
// "-"), ids from 1 in the order items are added.
ServerMenuItems buildServerMenu(const TeskDomNode& reply, const CommandDatabase& database);

class ServerMenu : public ServerCommandHandler, public MenuCallbackInterface, public Singleton<ServerMenu> {
 public:
  // The one server menu, on the singleton list; made (and so registered for "menu") by the
  // commands' installation at start-up. reset releases what it holds when the main window goes.
  static ServerMenu& instance() { return obtain(); }
  ~ServerMenu() override;

  // Asks the server for the menu of an object, to be shown at a screen point; link is the
  // clicked link element (kept as a copy for the echo), or null.
  void request(const std::string& objectId, const std::string& noun, skin::Point screen, const TeskDomNode* link);
  // The "menu" reply: kept when its id starts with the number of the last request.
  TeskDomNode* handle(TeskDomNode* element, TeskDomNode* root) override;
  // At a prompt: pops up the reply that waits, if any. While a menu is up, a new reply waits
  // for the prompt after it closes.
  void showPending();
  // Runs the chosen item (0: the menu was dismissed).
  void onMenuCommand(int itemId) override;
  // Releases the clicked link, the pending reply, the built items and the "More Commands" window.
  void reset();
  // Called by a "More Commands" window that goes away by itself: the menu no longer owns it.
  // (The window asks ServerMenu::existing(), as the menu may be gone before it.)
  void forgetMoreOptions(const MoreOptionsWindow* window);

  char sequence() const { return sequence_; }
  bool pending() const { return pending_; }
  const TeskDomNode* pendingReply() const { return pendingReply_.get(); }
  const TeskDomNode* clickedLink() const { return clickedLink_.get(); }
  MoreOptionsWindow* moreOptions() const { return options_.get(); }
  skin::Point point() const { return point_; }

 private:
  friend class Singleton<ServerMenu>;
  ServerMenu();
  void tearDown() { reset(); }

  std::unique_ptr<TeskDomNode> clickedLink_;
  std::unique_ptr<TeskDomNode> pendingReply_;
  std::string objectId_;
  std::string noun_;
  char sequence_ = '0';
  skin::Point point_;
  bool pending_ = false;
  std::unique_ptr<MoreOptionsWindow> options_;
  std::map<int, std::unique_ptr<TeskDomNode>> items_;
  bool showing_ = false;
};

}  // namespace kestrane
