/*
 * Keeps the main window's macro set selector in step with the settings and lets the user switch
 * sets from a menu. A click rereads the set names and the active set, then builds the menu from
 * them; the choice comes back through onMenuCommand(), which selects a set or opens the macros
 * dialog. menuOpen_ spans the time between the two so that a second menu is not started.
 */
#include "kestrane/dialogs/macros/MacrosButton.h"

#include "kestrane/automation/input/MacroSets.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/core/ui/StringHelpers.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/dialogs/macros/MacrosDialog.h"
#include "kestrane/dialogs/skinned/PopupWindows.h"
#include "kestrane/platform/TextCodec.h"
#include "kestrane/skin/Menu.h"

namespace kestrane {

// Returns -1 for a number outside 0 to kSetCount - 1, so a result that is not negative can index
// setNames_.
int macroSetNumber(const std::string& text) {
  const int n = stringToInt(text);
  return n >= 0 && n < MacrosButton::kSetCount ? n : -1;
}

// Gives null until there is a skin form, because the constructor uses the form without checking
// it.
MacrosButton* MacrosButton::instance() {
  if (MacrosButton* button = existing()) return button;
  if (skinForm() == nullptr) return nullptr;
  return &obtain();
}

MacrosButton::MacrosButton() {
  SkinForm* form = skinForm();
  dropDown_ = form->findElement("MacrosDropDownBox", true);
  // A skin may have no such box. The element is then given back to the form, and the null pointer
  // makes buildMenu() do nothing.
  if (dropDown_->hasObject()) {
    addElement(dropDown_);
  } else {
    form->destroyElement(dropDown_);
    dropDown_ = nullptr;
  }
  refresh();
}

MacrosButton::~MacrosButton() { removeAllElements(); }

void MacrosButton::refresh() {
  const TeskDomNode* macros = Settings::instance()->findSection("macros");
  if (macros == nullptr) return;
  const std::optional<std::string> active = macros->queryAttribute("set");
  // Stays in place when no set is active or the active id matches none of the sets.
  std::string label = "(default)";
  for (const TeskDomNode* set = macros->firstChild(); set != nullptr; set = set->nextSibling()) {
    if (!set->isElement()) continue;
    const std::string id = set->getAttribute("id");
    const std::string name = set->getAttribute("name");
    const int n = macroSetNumber(id);
    if (n >= 0) setNames_[static_cast<std::size_t>(n)] = name;
    if (active && *active == id) label = name;
  }
  if (SkinForm* form = skinForm()) {
    SkinElement* selection = form->findElement("MacroSetSelection", true);
    if (selection->hasObject())
      selection->setText(label);
    else
      form->destroyElement(selection);
  }
}

std::string MacrosButton::itemText(int set) const {
  std::string text = std::to_string(set) + " - " + setNames_[static_cast<std::size_t>(set)];
  // Text of 21 characters or more is cut to 20 plus the dots. "3 - " takes four of them, so a name
  // of up to 16 characters fits whole.
  if (text.size() > 20) text = text.substr(0, 20) + "...";
  return text;
}

void MacrosButton::buildMenu() {
  if (menuOpen_) return;
  SkinForm* form = skinForm();
  if (form == nullptr || dropDown_ == nullptr) return;
  skin::Menu menu;
  // Item ids are one higher than the set numbers, because onMenuCommand() takes 0 or less as
  // dismissed. Set 0 is item 1.
  for (int n = 0; n < kSetCount; ++n) menu.add(n + 1, platform::toUtf8(itemText(n)));
  menu.addSeparator();
  menu.add(kEditMacrosItem, "Edit Macros...");
  // Set before the menu is shown: the answer can arrive while trackPopupMenu() is still running,
  // and setting the flag afterwards would leave it on and block later menus.
  menuOpen_ = true;
  EdgeRect box;
  SkinElement* main = form->mainForm();
  dropDown_->position(main, box);
  // The menu hangs from the box's lower left corner. The position is relative to the main form, so
  // it is converted to screen coordinates.
  skin::Point at{box.left, box.bottom};
  if (main != nullptr) at = popupWindows().clientToScreen(main->window(), at);
  // Shown until chosen or dismissed; onMenuCommand hears either.
  form->trackPopupMenu(menu, at.x, at.y, this);
}

int MacrosButton::openMenu(SkinElement* element) {
  if (element == nullptr || element->getName() != "MacrosDropDownBox") return 0;
  refresh();
  buildMenu();
  return 1;
}

int MacrosButton::onClick(SkinElement* element) { return openMenu(element); }

int MacrosButton::onMouseUp(SkinElement* element, int, int, int) {
  // The click that follows the release opens the menu: menus here return only once closed, so
  // opening it on the release as well would show it a second time.
  if (element == nullptr || element->getName() != "MacrosDropDownBox") return 0;
  return 1;
}

void MacrosButton::onMenuCommand(int itemId) {
  menuOpen_ = false;
  if (itemId <= 0) return;
  if (itemId == kEditMacrosItem) {
    MacrosDialog::instance();
    return;
  }
  if (itemId > kSetCount) return;
  const int chosen = itemId - 1;
  // Item 4 stands for set 3. Choosing the set already in use changes nothing.
  if (stringToInt(getCurrentMacroSet()) != chosen) selectMacroSet(std::to_string(chosen));
}

}  // namespace kestrane
