/*
 * Shows the variables of a working copy as a sorted list and turns edits into recorded changes on
 * that copy. The index byName_ maps each name to its element inside the copy and owns nothing, so
 * it has to follow every change of the copy. Adding, renaming and deleting update the change
 * record, the index and the list together. Reset rebuilds the index from the copy, and commit
 * clears it.
 */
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

}  // namespace

bool VarDialog::show() {
  const bool shown =
      openPopup("VarDialog", "Variables", true,
                {{"VarAdd", [] { AddVar::open("", ""); }},
                 {"VarEdit", [this] { editSelected(); }},
                 {"VarDelete", [this] { deleteSelected(); }},
                 {"VarReset", [this] { reset(); }},
                 {"VarVariables", [] { showMessage("Coming soon!", "This feature is currently not implemented."); }},
                 {"VarOkay",
                  [this] {
                    commit();
                    closeDialog();
                  }},
                 {"VarCancel", closeDialog},
                 {"VarNames", [this] { sortBy(true); }},
                 {"VarValues", [this] { sortBy(false); }}},
                "VarCancel", "VarOkay");
  if (!shown) return false;
  // The order matters: the index reads the working copy, and refillList() does nothing until
  // makeList() has made the list.
  editSection("vars", SectionWorkingCopy::Fresh::Defaults);
  rebuildIndex();
  makeList("VarList", "VarVScrollBar", kValueColumn, "NamesArrow", "ValuesArrow");
  refillList();
  return true;
}

void VarDialog::releaseControls() {
  AddVar::closeEditor();
  list_.reset();
}

void VarDialog::rebuildIndex() {
  byName_.clear();
  if (copyNode() == nullptr) return;
  for (TeskDomNode* v = copyNode()->firstChild(); v != nullptr; v = v->nextSibling()) {
    // With a duplicate name, emplace keeps the first element and the later one is not indexed.
    if (v->isElement()) byName_.emplace(v->getAttribute("name"), v);
  }
}

std::vector<std::string> VarDialog::buildLines() const {
  std::vector<std::pair<std::string, std::string>> rows;
  for (const auto& [name, element] : byName_) rows.emplace_back(name, element->getAttribute("value"));
  return sort_.lines(rows);
}

void VarDialog::refillList() {
  if (list_) list_->setLines(buildLines());
}

void VarDialog::setVariable(const std::string& name, const std::string& value) {
  if (copyNode() == nullptr) return;
  auto variable = TeskDomNode::createElement("k");
  variable->setAttribute("name", name);
  variable->setAttribute("value", value);
  // The pointer is taken before the move, because variable is null afterwards and the index still
  // needs the element.
  TeskDomNode* added = variable.get();
  working_->changes().recordAdd(copyNode(), std::move(variable));
  byName_[name] = added;
  refillList();
  // The tab ends the name, so selecting "ab" cannot land on a row for "abc".
  if (list_) list_->selectFirstStartingWith(name + '\t');
}

void VarDialog::renameVariable(const std::string& oldName, const std::string& name, const std::string& value) {
  auto found = byName_.find(oldName);
  if (found != byName_.end()) {
    // Deleting first and then adding also serves an edit that keeps the name: the old element
    // leaves the index before setVariable() enters the new one. An unknown oldName simply becomes
    // an addition.
    working_->changes().recordDelete(copyNode(), found->second);
    byName_.erase(found);
  }
  setVariable(name, value);
}

void VarDialog::reset() {
  if (!askYesNoDefaultNo("Reset/Erase All", "WARNING!\nAll of these custom settings will be erased!")) return;
  working_->reset();
  rebuildIndex();
  refillList();
}

void VarDialog::commit() {
  working_->commit();
  // The index is dropped once the copy is committed, so no element pointer is used after that.
  byName_.clear();
  Settings::instance()->apply(kSettingsVariables);
}

void VarDialog::editSelected() {
  if (const auto line = list_->selectedLineOrTell()) {
    // A row "hp<tab>90" has its tab at 2, giving the name "hp" and the value "90"; without a tab
    // the whole row is the name.
    const std::size_t tab = line->find('\t');
    AddVar::open(line->substr(0, tab), tab == std::string::npos ? "" : line->substr(tab + 1));
  }
}

void VarDialog::deleteSelected() {
  if (const auto line = list_->selectedLineOrTell()) {
    auto found = byName_.find(line->substr(0, line->find('\t')));
    if (found != byName_.end()) {
      working_->changes().recordDelete(copyNode(), found->second);
      byName_.erase(found);
    }
    list_->removeSelected();
  }
}

void VarDialog::onPopupResized(skin::WindowId) {
  if (list_) list_->layout();
}

void VarDialog::focusEditor() { AddVar::focusEditor(); }

}  // namespace kestrane
