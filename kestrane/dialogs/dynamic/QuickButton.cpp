/*
 * Runs the strip whose button lists the open quick bars, and keeps track of the current one. A
 * "switchQuickBar" tag and a menu choice both end in setActiveBar, which hides the old bar, lays
 * out the client and shows the new one; the menu path then also sends the choice to the server.
 * The strip does not own the bars: menuBars_ and currentBar_ are plain pointers, so forgetBar must
 * be called when a bar closes.
 */
#include "kestrane/dialogs/dynamic/QuickButton.h"

#include <algorithm>

#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/servertags/ServerCommandHandler.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/core/ui/ClientHooks.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/dialogs/dynamic/DynamicDialog.h"
#include "kestrane/dialogs/dynamic/DynamicDialogManager.h"
#include "kestrane/dialogs/dynamic/QuickButtonWindows.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/skin/Menu.h"

namespace kestrane {
namespace {

// The open quick bars, in the order they opened; none before the manager is made.
std::vector<DynamicDialog*> openQuickBars() {
  const DynamicDialogManager* manager = DynamicDialogManager::existing();
  return manager != nullptr ? manager->quickBars() : std::vector<DynamicDialog*>{};
}

}  // namespace

class QuickButton::SwitchCommandHandler : public ServerCommandHandler {
 public:
  explicit SwitchCommandHandler(std::string tag) : ServerCommandHandler(std::move(tag)) {}
  TeskDomNode* handle(TeskDomNode* element, TeskDomNode* root) override {
    return QuickButton::instance().switchQuickBar(element, root);
  }
};

QuickButton& QuickButton::instance(skin::WindowId bottomBarWindow) {
  if (QuickButton* strip = existing()) return *strip;
  QuickButton* made = new QuickButton();
  // Stored before start runs, so that a call to instance() made during the setup finds this strip
  // instead of building a second one.
  exchange(std::unique_ptr<QuickButton>(made));
  made->start(bottomBarWindow);
  return *made;
}

// Without a form or a "QuickButton" object the size stays 0 by 0 and the strip is still made.
// Without a window it gets no skin, but the tag handler is installed all the same.
void QuickButton::start(skin::WindowId parent) {
  SkinForm* form = skinForm();
  if (SkinElement* size = form != nullptr ? form->findObject("QuickButton", false) : nullptr) {
    width_ = size->width();
    height_ = size->height();
  }
  QuickButtonWindows& windows = quickButtonWindows();
  window_ = windows.makeStrip(parent, kStripX, kStripY, width_, height_);
  if (form != nullptr && window_ != 0) {
    skinElement_ = form->getElement(window_, "QuickButton");
    addElement(skinElement_);
  }
  // Needs skinElement_, since the menu button is looked up inside it.
  bindControls();
  windows.showStrip(window_, true);
}

QuickButton::~QuickButton() {
  switchHandler_.reset();
  menuBars_.clear();
}

void QuickButton::bindControls() {
  if (skinElement_ != nullptr) {
    if (SkinElement* button = skinElement_->findChild("menuButton", true)) addElement(button);
  }
  switchHandler_ = std::make_unique<SwitchCommandHandler>("switchQuickBar");
}

// The flag is kept even when no bar is current, because setActiveBar reads it later to decide
// whether a new bar may appear.
void QuickButton::show(bool visible) {
  barShown_ = visible;
  quickButtonWindows().showStrip(window_, visible);
  if (currentBar_ != nullptr) currentBar_->showWindows(visible);
}

// currentBar_ changes before the layout runs, because the layout asks for it through currentBar(),
// and the new bar is shown only once that is done. While the strip is hidden the bar becomes
// current but stays out of sight until show(true). Null is allowed and leaves no bar current.
void QuickButton::setActiveBar(DynamicDialog* bar) {
  if (bar == currentBar_) return;
  if (currentBar_ != nullptr) currentBar_->showWindows(false);
  currentBar_ = bar;
  clientHooks().globalLayout();
  if (barShown_ && currentBar_ != nullptr) currentBar_->showWindows(true);
}

// If B closes while the menu lists A, B and C, the list becomes A, null, C, so item 3 still means
// C and item 2 is turned down in onMenuCommand. A closed current bar is cleared before the layout,
// which then finds none.
void QuickButton::forgetBar(DynamicDialog* bar) {
  // Emptied, not removed: the menu's items are positions in the list, and one may be up now.
  std::replace(menuBars_.begin(), menuBars_.end(), bar, static_cast<DynamicDialog*>(nullptr));
  if (bar != currentBar_) return;
  currentBar_ = nullptr;
  clientHooks().globalLayout();
}

// Returns null on every path, success included. A wrong element or a missing id is only logged,
// while an id that matches no dialog goes to reportError with the element's markup.
TeskDomNode* QuickButton::switchQuickBar(TeskDomNode* element, TeskDomNode* /*root*/) {
  if (element == nullptr || element->getName() != "switchQuickBar") {
    debugMessage("Bad command sent to QuickButton!", true);
    return nullptr;
  }
  const std::string id = element->getAttribute("id");
  if (id.empty()) {
    debugMessage("Told to switch QuickBars but no ID was specified!", true);
    return nullptr;
  }
  const DynamicDialogManager* manager = DynamicDialogManager::existing();
  DynamicDialog* dialog = manager != nullptr ? manager->findDialog(id) : nullptr;
  if (dialog == nullptr) {
    ServerInterface::instance().reportError("quick bar not found for " + element->getMarkup());
    return nullptr;
  }
  setActiveBar(dialog);
  return nullptr;
}

int QuickButton::onClick(SkinElement* element) {
  if (element == nullptr || element->getName() != "menuButton") return 0;
  showBarMenu();
  return 1;
}

// Item ids count from 1 in step with menuBars_, so item n is entry n - 1. The list is rebuilt at
// each opening, which also clears out entries emptied by forgetBar.
void QuickButton::showBarMenu() {
  skin::Menu menu;
  menuBars_.clear();
  int id = 0;
  for (DynamicDialog* bar : openQuickBars()) {
    menu.add(++id, bar->getLabel());
    menuBars_.push_back(bar);
  }
  if (skinElement_ == nullptr) return;
  const skin::Point cursor = quickButtonWindows().cursorPosition();
  // The chosen item arrives when the menu closes; the pump may have run meanwhile.
  onMenuCommand(skinElement_->showFreeFormMenu(menu, cursor.x, cursor.y));
}

void QuickButton::onMenuCommand(int itemId) {
  // Keeps the index below in range: with three bars only 1 to 3 pass, so a result of 0 changes
  // nothing.
  if (itemId < 1 || itemId > static_cast<int>(menuBars_.size())) return;
  DynamicDialog* bar = menuBars_[static_cast<std::size_t>(itemId - 1)];
  // A bar closed while its menu was up is emptied from the list, and no longer among the open ones.
  const std::vector<DynamicDialog*> open = openQuickBars();
  if (bar == nullptr || std::find(open.begin(), open.end(), bar) == open.end()) return;
  setActiveBar(bar);
  // Sent even when the chosen bar was already current and setActiveBar had nothing to do.
  ServerInterface::instance().sendCommand("_qlink change " + currentBar_->getId(), false, false);
}

}  // namespace kestrane
