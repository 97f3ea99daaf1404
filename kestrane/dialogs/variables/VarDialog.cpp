#include "kestrane/dialogs/variables/VarDialog.h"

#include <algorithm>

#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/core/settings/SettingUser.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/dialogs/variables/AddVar.h"

namespace kestrane {
namespace {

// Where the value column starts.
constexpr int kValueColumn = 180;

const char* const kButtons[] = {"VarAdd",    "VarDelete", "VarEdit",   "VarReset",     "VarOkay",
                                "VarCancel", "VarNames",  "VarValues", "VarVariables", "close"};

void tellNothingSelected() { showMessage("Nothing selected", "Select one of the items in the list box first."); }

}  // namespace

VarDialog* VarDialog::open() {
  if (VarDialog* open = existing()) return open;
  std::unique_ptr<VarDialog> made(new VarDialog());
  if (!made->show()) return nullptr;
  exchange(std::move(made));
  return existing();
}

void VarDialog::closeDialog() {
  AddVar::closeEditor();
  destroyInstance();
}

VarDialog::VarDialog() = default;

bool VarDialog::show() {
  if (!popup_.open("VarDialog", "Variables", true, this)) return false;
  for (const char* name : kButtons) popup_.watch(*this, name);
  popup_.setKeyButtons(*this, "VarCancel", "VarOkay");
  working_.emplace("vars", SectionWorkingCopy::Fresh::Defaults);
  rebuildIndex();
  list_ = std::make_unique<SkinList>(popup_, "VarList", "VarVScrollBar", kValueColumn,
                                     static_cast<SkinList::Listener*>(this));
  refillList();
  return true;
}

VarDialog::~VarDialog() {
  removeAllElements();
  list_.reset();
  popup_.closeToMainWindow();
}

void VarDialog::rebuildIndex() {
  byName_.clear();
  if (copyNode() == nullptr) return;
  for (TeskDomNode* v = copyNode()->firstChild(); v != nullptr; v = v->nextSibling()) {
    if (v->isElement()) byName_.emplace(v->getAttribute("name"), v);
  }
}

std::vector<std::string> VarDialog::buildLines() const {
  std::vector<std::string> lines;
  for (const auto& [name, element] : byName_) {
    const std::string value = element->getAttribute("value");
    lines.push_back(sortByName_ ? name + '\t' + value : value + '\t' + name);
  }
  std::sort(lines.begin(), lines.end());
  if (!sortByName_) {
    for (std::string& line : lines) {
      const std::size_t tab = line.find('\t');
      line = line.substr(tab + 1) + '\t' + line.substr(0, tab);
    }
  }
  if (descending_) std::reverse(lines.begin(), lines.end());
  return lines;
}

void VarDialog::refillList() {
  if (list_) list_->setLines(buildLines());
}

void VarDialog::setVariable(const std::string& name, const std::string& value) {
  if (copyNode() == nullptr) return;
  auto variable = TeskDomNode::createElement("k");
  variable->setAttribute("name", name);
  variable->setAttribute("value", value);
  TeskDomNode* added = variable.get();
  working_->changes().recordAdd(copyNode(), std::move(variable));
  byName_[name] = added;
  refillList();
  if (list_) list_->selectFirstStartingWith(name + '\t');
}

void VarDialog::renameVariable(const std::string& oldName, const std::string& name, const std::string& value) {
  auto found = byName_.find(oldName);
  if (found != byName_.end()) {
    working_->changes().recordDelete(copyNode(), found->second);
    byName_.erase(found);
  }
  setVariable(name, value);
}

void VarDialog::sortBy(bool byName) {
  if (sortByName_ == byName) {
    descending_ = !descending_;
  } else {
    sortByName_ = byName;
    descending_ = false;
  }
  refillList();
  const char* arrow = descending_ ? "6" : "5";
  popup_.setText("NamesArrow", sortByName_ ? arrow : "");
  popup_.setText("ValuesArrow", sortByName_ ? "" : arrow);
}

std::optional<std::string> VarDialog::selectedLineOrTell() const {
  std::optional<std::string> line = list_ ? list_->selectedLine() : std::nullopt;
  if (!line) tellNothingSelected();
  return line;
}

void VarDialog::reset() {
  if (!askYesNoDefaultNo("Reset/Erase All", "WARNING!\nAll of these custom settings will be erased!")) return;
  working_->reset();
  rebuildIndex();
  refillList();
}

void VarDialog::commit() {
  working_->commit();
  byName_.clear();
  Settings::instance()->apply(kSettingsVariables);
}

int VarDialog::onClick(SkinElement* element) {
  if (childOpen_) return 1;
  const std::string name = element->getName();
  if (name == "VarAdd") {
    AddVar::open("", "");
  } else if (name == "VarEdit") {
    if (const auto line = selectedLineOrTell()) {
      const std::size_t tab = line->find('\t');
      AddVar::open(line->substr(0, tab), tab == std::string::npos ? "" : line->substr(tab + 1));
    }
  } else if (name == "VarDelete") {
    if (const auto line = selectedLineOrTell()) {
      auto found = byName_.find(line->substr(0, line->find('\t')));
      if (found != byName_.end()) {
        working_->changes().recordDelete(copyNode(), found->second);
        byName_.erase(found);
      }
      list_->removeSelected();
    }
  } else if (name == "VarReset") {
    reset();
  } else if (name == "VarVariables") {
    showMessage("Coming soon!", "This feature is currently not implemented.");
  } else if (name == "VarOkay") {
    commit();
    closeDialog();  // deletes this dialog
  } else if (name == "VarCancel" || name == "close") {
    closeDialog();  // deletes this dialog and its working copy
  } else if (name == "VarNames") {
    sortBy(true);
  } else if (name == "VarValues") {
    sortBy(false);
  } else {
    return 0;
  }
  return 1;
}

void VarDialog::onPopupClose(skin::WindowId) { closeDialog(); }

void VarDialog::onPopupResized(skin::WindowId) {
  if (list_) list_->layout();
}

void VarDialog::onPopupFocused(skin::WindowId) {
  if (childOpen_) AddVar::focusEditor();
}

void VarDialog::onLineActivated(int) {
  if (childOpen_) return;
  if (SkinElement* edit = popup_.find("VarEdit")) onClick(edit);
}

}  // namespace kestrane
