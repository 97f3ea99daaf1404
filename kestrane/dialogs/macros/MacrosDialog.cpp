/*
 * Runs the modal dialog that edits the ten macro sets in a working copy and hands it to the
 * settings only on commit. Opening it makes the working copy, and load then indexes that copy into
 * node pointers, names and a key map per set; the list, the set menu and the binding editor work
 * from those indexes. Edits are recorded as changes on the working copy and mirrored in the index,
 * so the two must be updated together. The shown set and the active set are separate: browsing
 * moves the first, the check box moves the second.
 */
#include "kestrane/dialogs/macros/MacrosDialog.h"

#include <algorithm>

#include "kestrane/automation/input/MacroSets.h"
#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/core/settings/SettingUser.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/ui/StringHelpers.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/dialogs/macros/AddMacro.h"
#include "kestrane/dialogs/macros/MacrosButton.h"
#include "kestrane/dialogs/variables/VarDialog.h"
#include "kestrane/platform/TextCodec.h"
#include "kestrane/skin/Menu.h"

namespace kestrane {
namespace {

// Where the action column starts (96 dialog units of the list's font, about 160 pixels).
constexpr int kActionColumn = 160;

// The key of a list line, which is how a selected line leads back to keyIndex_: "F5\tlook" gives
// "F5". Without a tab, find returns npos and the whole line comes back.
std::string beforeTab(const std::string& line) { return line.substr(0, line.find('\t')); }

}  // namespace

bool MacrosDialog::show() {
  const bool shown = openPopup("Macros", "Macros", true,
                               {{"MacroAdd", [this] { AddMacro::open(this, ""); }},
                                {"MacroEdit", [this] { editSelected(); }},
                                {"MacroDelete", [this] { deleteSelected(); }},
                                {"MacroReset", [this] { reset(); }},
                                {"MacroVariables", [] { VarDialog::open(); }},
                                {"MacroOkay",
                                 [this] {
                                   commit();
                                   closeDialog();
                                 }},
                                {"MacroCancel", closeDialog},
                                {"MacroShortcut", [this] { sortBy(true); }},
                                {"MacroContent", [this] { sortBy(false); }},
                                {"DropDownArrow", [this] { showSetMenu(); }},
                                // Its mouse-down does the work.
                                {"ActiveChk", [] {}}},
                               "MacroCancel", "MacroOkay");
  if (!shown) return false;
  popup_.makeModal();
  // macroSetNumber gives -1 for a text that names no set; max turns that into set 0, so activeSet_
  // can index the arrays.
  activeSet_ = std::max(0, macroSetNumber(getCurrentMacroSet()));
  // The working copy has to exist before load, which walks its nodes.
  editSection("macros", SectionWorkingCopy::Fresh::Defaults);
  load(false);
  return true;
}

void MacrosDialog::releaseControls() {
  // The binding editor was opened with a pointer to this dialog, so it must not outlive the
  // controls.
  AddMacro::closeEditor();
  list_.reset();
}

void MacrosDialog::load(bool reload) {
  // These pointers refer to nodes of the working copy. They are dropped before the walk so that
  // none from before a reset remains.
  for (auto& index : keyIndex_) index.clear();
  setNodes_.fill(nullptr);
  for (TeskDomNode* set = copyNode()->firstChild(); set != nullptr; set = set->nextSibling()) {
    if (!set->isElement() || set->getName() != "keys") continue;
    const int n = macroSetNumber(set->getAttribute("id"));
    if (n < 0) continue;
    const auto at = static_cast<std::size_t>(n);
    setNames_[at] = set->getAttribute("name");
    setNodes_[at] = set;
    for (TeskDomNode* k = set->firstChild(); k != nullptr; k = k->nextSibling()) {
      // If a set binds one key twice, emplace keeps the first node and the later one gets no line
      // in the list.
      if (k->isElement() && k->getName() == "k") keyIndex_[at].emplace(k->getAttribute("key"), k);
    }
  }
  // A reload keeps the list and name field made when the dialog opened and only fills them again.
  if (!reload) {
    makeList("MacroList", "MacrosVScrollBar", kActionColumn, "ShortcutArrow", "ContentArrow");
    nameField_ = fieldOver("InnerEditBox");
    if (SkinElement* shown = popup_.form()->findChild("InnerEditBox", false)) shown->setText("");
  }
  layout();
  showSet(activeSet_);
}

void MacrosDialog::layout() {
  if (list_) list_->layout();
  if (nameField_ != 0) popupWindows().place(nameField_, popup_.lineRectIn("InnerEditBox"));
}

void MacrosDialog::showSet(int set) {
  if (set < 0 || set >= kSetCount) return;
  shownSet_ = set;
  popup_.setText("Macro Set Label", "Macro Set " + std::to_string(set));
  if (nameField_ != 0) popupWindows().setText(nameField_, setNames_[static_cast<std::size_t>(set)]);
  refillList();
  if (SkinElement* active = popup_.form()->findChild("ActiveChk", false)) {
    // The active set's box is checked and locked, so the user changes the active set by checking
    // the box of another one and cannot end up with none.
    active->setChecked(set == activeSet_);
    active->setDisabled(set == activeSet_);
  }
}

std::vector<std::string> MacrosDialog::buildLines() const {
  std::vector<std::pair<std::string, std::string>> rows;
  for (const auto& [key, element] : keyIndex_[static_cast<std::size_t>(shownSet_)])
    rows.emplace_back(key, element->getAttribute("action"));
  return sort_.lines(rows);
}

void MacrosDialog::refillList() {
  if (list_) list_->setLines(buildLines());
}

bool MacrosDialog::isBound(const std::string& key) const {
  return keyIndex_[static_cast<std::size_t>(shownSet_)].count(key) != 0;
}

void MacrosDialog::addMacro(const std::string& action, const std::string& key) {
  TeskDomNode* set = setNodes_[static_cast<std::size_t>(shownSet_)];
  if (set == nullptr) return;
  auto binding = TeskDomNode::createElement("k");
  binding->setAttribute("key", key);
  binding->setAttribute("action", action);
  // Taken before the move below empties binding; the index needs the node's address after the
  // change record has taken ownership.
  TeskDomNode* added = binding.get();
  working_->changes().recordAdd(set, std::move(binding));
  keyIndex_[static_cast<std::size_t>(shownSet_)][key] = added;
  refillList();
  if (list_) list_->selectFirstStartingWith(key);
}

// A changed binding is a delete followed by an add. Removing the old entry first lets the same key
// be used again with a new action. If oldKey is not indexed, this is a plain add.
void MacrosDialog::editMacro(const std::string& action, const std::string& key, const std::string& oldKey) {
  auto& index = keyIndex_[static_cast<std::size_t>(shownSet_)];
  auto found = index.find(oldKey);
  if (found != index.end()) {
    working_->changes().recordDelete(setNodes_[static_cast<std::size_t>(shownSet_)], found->second);
    index.erase(found);
  }
  addMacro(action, key);
}

void MacrosDialog::deleteSelected() {
  const std::optional<std::string> line = list_->selectedLineOrTell();
  if (!line) return;
  auto& index = keyIndex_[static_cast<std::size_t>(shownSet_)];
  auto found = index.find(beforeTab(*line));
  if (found != index.end()) {
    // Recorded before the erase, because found is invalid afterwards.
    working_->changes().recordDelete(setNodes_[static_cast<std::size_t>(shownSet_)], found->second);
    index.erase(found);
  }
  list_->removeSelected();
}

void MacrosDialog::editSelected() {
  const std::optional<std::string> line = list_->selectedLineOrTell();
  if (!line) return;
  AddMacro::open(this, *line);
}

void MacrosDialog::reset() {
  if (!askYesNoDefaultNo("Reset to default",
                         "WARNING!\nAll of these custom settings will be erased! Are you sure you wish to reset to "
                         "the default macros?"))
    return;
  working_->reset();
  // The reset replaces the contents the indexes were built from, so they are built again; the
  // display goes to the set marked active, whichever was shown.
  load(true);
}

void MacrosDialog::showSetMenu() {
  if (setMenuOpen_) return;
  SkinElement* form = popup_.form();
  skin::Menu menu;
  // Item ids are the set number plus one, so set 0 is item 1 and set 9 is item 10; onMenuCommand
  // subtracts the one again.
  for (int n = 0; n < kSetCount; ++n)
    menu.add(n + 1, platform::toUtf8(std::to_string(n) + " - " + setNames_[static_cast<std::size_t>(n)]));
  EdgeRect box = popup_.rectOf("MacroSetDdb");
  const skin::Point at = popupWindows().clientToScreen(popup_.window(), {box.left, box.bottom});
  // Raised before the menu call, so that another click on the arrow while the menu is up returns
  // at the top. onMenuCommand lowers it, whatever was chosen.
  setMenuOpen_ = true;
  const int chosen = form->showFreeFormMenu(menu, at.x, at.y);
  onMenuCommand(chosen);
}

void MacrosDialog::onMenuCommand(int itemId) {
  setMenuOpen_ = false;
  // An id outside 1 to 10 leaves the shown set as it is.
  if (itemId >= 1 && itemId <= kSetCount) showSet(itemId - 1);
}

void MacrosDialog::commit() {
  Settings& settings = *Settings::instance();
  working_->commit();
  settings.apply(kSettingsMacros);
  // A new active set goes through selectMacroSet. If it is unchanged, the main window's button is
  // still refreshed, as a set may have been renamed.
  if (macroSetNumber(getCurrentMacroSet()) != activeSet_) {
    selectMacroSet(std::to_string(activeSet_));
  } else if (MacrosButton* button = MacrosButton::instance()) {
    button->refresh();
  }
}

int MacrosDialog::onDoubleClick(SkinElement*) { return 1; }

int MacrosDialog::onMouseDown(SkinElement* element, int, int, int) {
  if (busy() || element->getName() != "ActiveChk") return 0;
  if (!element->isChecked()) {
    // Only remembered here; commit makes it the current set, and Cancel drops it.
    activeSet_ = shownSet_;
    element->setChecked(true);
    element->setDisabled(true);
  }
  return 1;
}

void MacrosDialog::onPopupResized(skin::WindowId) { layout(); }

void MacrosDialog::focusEditor() { AddMacro::focusEditor(); }

void MacrosDialog::onFieldChanged(skin::WindowId field) {
  TeskDomNode* set = setNodes_[static_cast<std::size_t>(shownSet_)];
  if (field != nameField_ || set == nullptr) return;
  const std::string name = popupWindows().text(nameField_);
  // The name goes to both the working copy, for saving, and setNames_, from which the set menu and
  // showSet take their text.
  working_->changes().setAttribute(set, "name", name);
  setNames_[static_cast<std::size_t>(shownSet_)] = name;
}

}  // namespace kestrane
