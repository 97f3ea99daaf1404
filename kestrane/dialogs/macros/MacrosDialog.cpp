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

const char* const kButtons[] = {"MacroAdd",       "MacroDelete", "MacroEdit",   "MacroReset",
                                "MacroVariables", "MacroOkay",   "MacroCancel", "MacroShortcut",
                                "MacroContent",   "close",       "ActiveChk",   "DropDownArrow"};

std::string beforeTab(const std::string& line) { return line.substr(0, line.find('\t')); }

}  // namespace

MacrosDialog* MacrosDialog::instance() {
  if (MacrosDialog* open = existing()) return open;
  std::unique_ptr<MacrosDialog> made(new MacrosDialog());
  if (!made->open()) return nullptr;
  exchange(std::move(made));
  return existing();
}

void MacrosDialog::closeDialog() {
  AddMacro::closeEditor();
  destroyInstance();
}

MacrosDialog::MacrosDialog() = default;

bool MacrosDialog::open() {
  if (!popup_.open("Macros", "Macros", true, this)) return false;
  popup_.makeModal();
  for (const char* name : kButtons) popup_.watch(*this, name);
  popup_.setKeyButtons(*this, "MacroCancel", "MacroOkay");
  activeSet_ = std::max(0, macroSetNumber(getCurrentMacroSet()));
  working_.emplace("macros", SectionWorkingCopy::Fresh::Defaults);
  load(false);
  return true;
}

MacrosDialog::~MacrosDialog() {
  removeAllElements();
  list_.reset();
  popup_.closeToMainWindow();
}

void MacrosDialog::load(bool reload) {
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
      if (k->isElement() && k->getName() == "k") keyIndex_[at].emplace(k->getAttribute("key"), k);
    }
  }
  if (!reload) {
    list_ = std::make_unique<SkinList>(popup_, "MacroList", "MacrosVScrollBar", kActionColumn,
                                       static_cast<SkinList::Listener*>(this));
    nameField_ = popupWindows().createField(popup_.window(), popup_.lineRectIn("InnerEditBox"), this);
    popup_.lookFrom("InnerEditBox", nameField_);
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
    active->setChecked(set == activeSet_);
    active->setDisabled(set == activeSet_);
  }
}

std::vector<std::string> MacrosDialog::buildLines() const {
  std::vector<std::string> lines;
  for (const auto& [key, element] : keyIndex_[static_cast<std::size_t>(shownSet_)]) {
    const std::string action = element->getAttribute("action");
    lines.push_back(sortByKey_ ? key + '\t' + action : action + '\t' + key);
  }
  std::sort(lines.begin(), lines.end());
  if (!sortByKey_) {
    for (std::string& line : lines) {
      const std::size_t tab = line.find('\t');
      line = line.substr(tab + 1) + '\t' + line.substr(0, tab);
    }
  }
  if (descending_) std::reverse(lines.begin(), lines.end());
  return lines;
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
  TeskDomNode* added = binding.get();
  working_->changes().recordAdd(set, std::move(binding));
  keyIndex_[static_cast<std::size_t>(shownSet_)][key] = added;
  refillList();
  if (list_) list_->selectFirstStartingWith(key);
}

void MacrosDialog::editMacro(const std::string& action, const std::string& key, const std::string& oldKey) {
  auto& index = keyIndex_[static_cast<std::size_t>(shownSet_)];
  auto found = index.find(oldKey);
  if (found != index.end()) {
    working_->changes().recordDelete(setNodes_[static_cast<std::size_t>(shownSet_)], found->second);
    index.erase(found);
  }
  addMacro(action, key);
}

void MacrosDialog::sortBy(bool byKey) {
  if (sortByKey_ == byKey) {
    descending_ = !descending_;
  } else {
    sortByKey_ = byKey;
    descending_ = false;
  }
  refillList();
  const char* arrow = descending_ ? "6" : "5";
  popup_.setText("ShortcutArrow", sortByKey_ ? arrow : "");
  popup_.setText("ContentArrow", sortByKey_ ? "" : arrow);
}

void MacrosDialog::deleteSelected() {
  const std::optional<std::string> line = list_ ? list_->selectedLine() : std::nullopt;
  if (!line) {
    showMessage("Nothing selected", "Select one of the items in the list box first.");
    return;
  }
  auto& index = keyIndex_[static_cast<std::size_t>(shownSet_)];
  auto found = index.find(beforeTab(*line));
  if (found != index.end()) {
    working_->changes().recordDelete(setNodes_[static_cast<std::size_t>(shownSet_)], found->second);
    index.erase(found);
  }
  list_->removeSelected();
}

void MacrosDialog::editSelected() {
  const std::optional<std::string> line = list_ ? list_->selectedLine() : std::nullopt;
  if (!line) {
    showMessage("Nothing selected", "Select one of the items in the list box first.");
    return;
  }
  AddMacro::open(this, *line);
}

void MacrosDialog::reset() {
  if (!askYesNoDefaultNo("Reset to default",
                         "WARNING!\nAll of these custom settings will be erased! Are you sure you wish to reset to "
                         "the default macros?"))
    return;
  working_->reset();
  load(true);
}

void MacrosDialog::showSetMenu() {
  if (setMenuOpen_) return;
  SkinElement* form = popup_.form();
  skin::Menu menu;
  for (int n = 0; n < kSetCount; ++n)
    menu.add(n + 1, platform::toUtf8(std::to_string(n) + " - " + setNames_[static_cast<std::size_t>(n)]));
  EdgeRect box = popup_.rectOf("MacroSetDdb");
  const skin::Point at = popupWindows().clientToScreen(popup_.window(), {box.left, box.bottom});
  setMenuOpen_ = true;
  const int chosen = form->showFreeFormMenu(menu, at.x, at.y);
  onMenuCommand(chosen);
}

void MacrosDialog::onMenuCommand(int itemId) {
  setMenuOpen_ = false;
  if (itemId >= 1 && itemId <= kSetCount) showSet(itemId - 1);
}

void MacrosDialog::commit() {
  Settings& settings = *Settings::instance();
  working_->commit();
  settings.apply(kSettingsMacros);
  if (macroSetNumber(getCurrentMacroSet()) != activeSet_) {
    selectMacroSet(std::to_string(activeSet_));
  } else if (MacrosButton* button = MacrosButton::instance()) {
    button->refresh();
  }
}

void MacrosDialog::close() { closeDialog(); }

int MacrosDialog::onClick(SkinElement* element) {
  if (busy_) return 1;
  const std::string name = element->getName();
  if (name == "MacroAdd") {
    AddMacro::open(this, "");
  } else if (name == "MacroEdit") {
    editSelected();
  } else if (name == "MacroDelete") {
    deleteSelected();
  } else if (name == "MacroReset") {
    reset();
  } else if (name == "MacroVariables") {
    VarDialog::open();
  } else if (name == "MacroOkay") {
    commit();
    close();  // deletes this dialog
  } else if (name == "MacroCancel" || name == "close") {
    close();  // deletes this dialog and its working copy
  } else if (name == "MacroShortcut") {
    sortBy(true);
  } else if (name == "MacroContent") {
    sortBy(false);
  } else if (name == "DropDownArrow") {
    showSetMenu();
  } else {
    return name == "ActiveChk" ? 1 : 0;
  }
  return 1;
}

int MacrosDialog::onDoubleClick(SkinElement*) { return 1; }

int MacrosDialog::onMouseDown(SkinElement* element, int, int, int) {
  if (busy_ || element->getName() != "ActiveChk") return 0;
  if (!element->isChecked()) {
    activeSet_ = shownSet_;
    element->setChecked(true);
    element->setDisabled(true);
  }
  return 1;
}

void MacrosDialog::onPopupClose(skin::WindowId) { close(); }

void MacrosDialog::onPopupResized(skin::WindowId) { layout(); }

void MacrosDialog::onPopupFocused(skin::WindowId) {
  if (busy_) AddMacro::focusEditor();
}

void MacrosDialog::onFieldChanged(skin::WindowId field) {
  TeskDomNode* set = setNodes_[static_cast<std::size_t>(shownSet_)];
  if (field != nameField_ || set == nullptr) return;
  const std::string name = popupWindows().text(nameField_);
  working_->changes().setAttribute(set, "name", name);
  setNames_[static_cast<std::size_t>(shownSet_)] = name;
}

void MacrosDialog::onLineActivated(int) {
  if (!busy_) editSelected();
}

}  // namespace kestrane
