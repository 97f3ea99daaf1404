/*
 * Lets the player list, edit, run, delete and import scripts on a working copy of the settings'
 * "scripts" section. The copy's "s" elements are read into a table of Script objects by name, and
 * the list's lines are made from that table. The editor and a running recording hand their results
 * back through the add, rename and store methods, which record the change in the copy, update the
 * table and refill the list. Okay and Import commit the copy to the settings; Cancel closes
 * without committing. Table, copy and list must therefore change together.
 */
#include "kestrane/dialogs/scripts/ScriptsDialog.h"

#include <algorithm>

#include "kestrane/automation/recording/RecordScript.h"
#include "kestrane/automation/scripts/Script.h"
#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/core/settings/SettingUser.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/ui/PortalUrl.h"
#include "kestrane/core/web/BrowserOpening.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/dialogs/scripts/AddScript.h"
#include "kestrane/dialogs/scripts/ImportScript.h"
#include "kestrane/dialogs/skinned/LinkPointer.h"
#include "kestrane/dialogs/variables/VarDialog.h"

namespace kestrane {
namespace {

// Where the comment column starts (96 dialog units of the list's font, about 160 pixels).
constexpr int kCommentColumn = 160;

// What the settings make of a missing run prefix, and what an emptied box stores.
constexpr const char* kDefaultPrefix = ".";

}  // namespace

// The order matters once the popup is up: the section's copy must exist before the table is read
// from it, and the list and prefix field before they are laid out and filled.
bool ScriptsDialog::show() {
  const bool shown = openPopup("Scripts", "Scripts", true,
                               {{"ScriptAdd", [this] { AddScript::open(this, nullptr); }},
                                {"ScriptEdit", [this] { editSelected(); }},
                                {"ScriptRun", [this] { runSelected(); }},
                                {"ScriptDelete", [this] { deleteSelected(); }},
                                {"ScriptReset", [this] { reset(); }},
                                {"ScriptVar", [] { VarDialog::open(); }},
                                {"ScriptImport",
                                 [this] {
                                   ImportScript::open();
                                   // The edits are committed before the import gets to work: it
                                   // takes a working copy of its own when it runs, and would miss
                                   // whatever was still only in this one.
                                   applyPrefix();
                                   // The import dialog has the keyboard now: the main window
                                   // coming forward as this one closed took it from there.
                                   setReturnsToMainWindow(false);
                                   closeDialog();
                                 }},
                                {"ScriptOkay",
                                 [this] {
                                   applyPrefix();
                                   closeDialog();
                                 }},
                                {"ScriptCancel",
                                 [this] {
                                   if (cancel()) closeDialog();
                                 }},
                                {"ScriptNames", [this] { sortBy(true); }},
                                {"ScriptComments", [this] { sortBy(false); }},
                                {"scriptRefLink", [] { openInBrowser(makePortalUrl(kScriptReferencePath)); }}},
                               "ScriptCancel", "ScriptOkay");
  if (!shown) return false;
  editSection("scripts", SectionWorkingCopy::Fresh::Empty);
  rebuildTable();
  makeList("ScriptList", "ScriptVScrollBar", kCommentColumn, "NamesArrow", "CommentsArrow");
  prefixField_ = fieldOver("InnerRunPrefixEditBox");
  // The field shows the prefix; the object under it keeps no text of its own.
  popup_.setText("InnerRunPrefixEditBox", "");
  popupWindows().setText(prefixField_, copyNode()->getAttribute("prefix"));
  // From here until releaseControls() a recording that stops is stored through this dialog instead
  // of straight into the settings.
  ScriptRecording::instance().setWorkingCopy(this);
  layout();
  refillList();
  return true;
}

// The editor goes first, because it keeps a plain pointer to this dialog and clears the busy state
// through it.
void ScriptsDialog::releaseControls() {
  AddScript::closeEditor();
  // A recording goes on after the dialog: when it stops it is stored into the settings.
  if (ScriptRecording* recording = ScriptRecording::existing()) recording->setWorkingCopy(nullptr);
  list_.reset();
  table_.clear();
}

void ScriptsDialog::rebuildTable() {
  table_.clear();
  for (TeskDomNode* s = copyNode()->firstChild(); s != nullptr; s = s->nextSibling()) {
    if (!s->isElement() || s->getName() != "s") continue;
    auto made = std::make_shared<Script>(*s);
    // The name is copied out first, since the move in the next call empties the pointer it would
    // be read through. With two elements of one name, emplace keeps the first.
    const std::string name = made->name();
    table_.emplace(name, std::move(made));
  }
}

// Runs at opening and after each resize. The list may settle on another top line in its new size,
// so its position is taken over rather than the remembered one forced on it.
void ScriptsDialog::layout() {
  if (list_) list_->layout();
  if (prefixField_ != 0) popupWindows().place(prefixField_, popup_.lineRectIn("InnerRunPrefixEditBox"));
  syncListScroll(true);
}

std::vector<std::string> ScriptsDialog::fillScriptList() const {
  std::vector<std::pair<std::string, std::string>> rows;
  rows.reserve(table_.size());
  for (const auto& [name, script] : table_) rows.emplace_back(name, script->getComment());
  return sort_.lines(rows);
}

void ScriptsDialog::refillList() {
  if (!list_) return;
  list_->setLines(fillScriptList());
  syncListScroll(false);
}

std::string ScriptsDialog::selectedName() const {
  const std::optional<std::string> line = list_ ? list_->selectedLine() : std::nullopt;
  // A line holds the name, a tab and the comment: "greet\tsays hello" gives "greet". Without a
  // tab, find gives npos and the whole line is the name. No selection gives an empty string.
  return line ? line->substr(0, line->find('\t')) : std::string();
}

// With fromList the list's own position becomes the remembered one; without it the remembered
// position is put back, as after new lines were set. Reading the top line again at the end keeps
// what the list really took: if 12 was asked for and it stopped at 9, 9 is remembered.
void ScriptsDialog::syncListScroll(bool fromList) {
  if (!list_) return;
  if (fromList) scrollPosition_ = list_->topLine();
  list_->scrollTo(scrollPosition_);
  scrollPosition_ = list_->topLine();
}

std::shared_ptr<Script> ScriptsDialog::script(const std::string& name) const {
  auto found = table_.find(name);
  return found == table_.end() ? nullptr : found->second;
}

void ScriptsDialog::addScript(std::unique_ptr<TeskDomNode> element) {
  // The plain pointer is taken before the move, which leaves the unique_ptr empty; the table's
  // script is then made on the element that now belongs to the copy.
  TeskDomNode* added = element.get();
  working_->changes().recordAdd(copyNode(), std::move(element));
  auto made = std::make_shared<Script>(*added);
  const std::string name = made->name();
  table_[name] = std::move(made);
  unsaved_ = true;
  refillList();
}

// Also used when only the comment or text changed: the entry is then erased and put back under the
// same name. Callers pass a shared_ptr of their own, not a reference to the table's entry, because
// the erase would destroy that entry before it is stored again.
void ScriptsDialog::renameScript(const std::shared_ptr<Script>& script, const std::string& oldName) {
  if (!script) return;
  if (TeskDomNode* element = script->node()) {
    // The old markup has to be read before save() overwrites the element, as the recorded
    // replacement needs both states.
    const std::string oldTags = element->getTagMarkup();
    script->save(*element);
    working_->changes().recordReplace(element, oldTags);
  }
  auto found = table_.find(oldName);
  // The entry goes only if it still holds this very script; another one stored under the old name
  // stays.
  if (found != table_.end() && found->second == script) table_.erase(found);
  table_[script->name()] = script;
  unsaved_ = true;
  refillList();
}

void ScriptsDialog::storeRecordedScript(const Script& recorded) {
  std::shared_ptr<Script> kept = script(recorded.name());
  if (kept && kept->node() != nullptr) {
    // The recording may hold a script of an earlier opening of the dialog: this copy takes its text.
    if (kept.get() != &recorded) {
      Script copy = recorded;
      kept->set(copy.name(), copy.getComment(), copy.getText());
    }
    // The old and new names are the same here, so this call only writes the element, records the
    // replacement and marks the copy as changed.
    renameScript(kept, kept->name());
    return;
  }
  auto element = TeskDomNode::createElement("s");
  recorded.save(*element);
  addScript(std::move(element));
}

// The name is filled in either case, so callers must go by the result: on false they stop, without
// a selected line to work on.
bool ScriptsDialog::selectedOrTell(std::string& name) const {
  name = selectedName();
  return list_ && list_->selectedLineOrTell();
}

void ScriptsDialog::editSelected() {
  std::string name;
  if (!selectedOrTell(name)) return;
  AddScript::open(this, script(name));
}

void ScriptsDialog::runSelected() {
  std::string name;
  if (!selectedOrTell(name)) return;
  // The script comes from the table, so edits not yet committed take part in the run. The local
  // pointer keeps it alive even if its entry is replaced meanwhile.
  if (std::shared_ptr<Script> chosen = script(name)) chosen->start("");
}

void ScriptsDialog::deleteSelected() {
  std::string name;
  if (!selectedOrTell(name)) return;
  ScriptRecording& recording = ScriptRecording::instance();
  const Script* recorded = recording.recordedScript();
  if (recording.state() != ScriptRecording::kStopped && recorded != nullptr && recorded->name() == name) {
    if (!askYesNo("Script Recording", "Disgard recording?")) return;
    // Discarded rather than stopped, because stopping would store the recording and bring the
    // script back.
    recording.discard();
    RecordScript::closePanel();
  }
  auto found = table_.find(name);
  if (found != table_.end()) {
    // The deletion is recorded while the table's script still leads to its element; after the
    // erase there is no way to it from here.
    if (TeskDomNode* element = found->second->node()) working_->changes().recordDelete(copyNode(), element);
    table_.erase(found);
  }
  list_->removeSelected();
  syncListScroll(true);
}

void ScriptsDialog::reset() {
  if (!askYesNoDefaultNo("Reset/Erase All", "WARNING!\nAll of these custom settings will be erased!")) return;
  // Every script goes, the one being recorded into too: its recording goes with it, unstored.
  ScriptRecording& recording = ScriptRecording::instance();
  if (recording.state() != ScriptRecording::kStopped) {
    recording.discard();
    RecordScript::closePanel();
  }
  // The scripts refer to elements of the copy, so they are let go before the reset replaces its
  // content, and the table is then read anew from what is left.
  table_.clear();
  working_->reset();
  rebuildTable();
  refillList();
}

// Stores the whole dialog, not just the prefix: scripts are written to their elements, the prefix
// is set, the copy is committed and the settings applied. The table is empty afterwards, so
// callers close the dialog next.
void ScriptsDialog::applyPrefix() {
  for (const auto& [name, script] : table_) {
    if (TeskDomNode* element = script->node()) script->save(*element);
  }
  // Only the first character counts: "!go" stores "!".
  std::string prefix = prefixField_ != 0 ? popupWindows().text(prefixField_).substr(0, 1) : std::string();
  // An empty prefix would match every line; the settings read a missing one as ".".
  if (prefix.empty()) prefix = std::string(kDefaultPrefix);
  working_->changes().setAttribute(copyNode(), "prefix", prefix);
  Settings& settings = *Settings::instance();
  working_->commit();
  // The table's scripts read their elements, which the settings hold now.
  table_.clear();
  settings.apply(kSettingsScripts);
}

// Gives true when the dialog may close. Up to two questions are asked, first about a running
// recording, then about unsaved changes; a no to either keeps the dialog open. The caller does the
// closing.
bool ScriptsDialog::cancel() {
  ScriptRecording& recording = ScriptRecording::instance();
  if (recording.state() != ScriptRecording::kStopped) {
    if (!askYesNo("Recording in progress", "Cancel script recording?")) return false;
    // Stopping stores the recording into the working copy, which is about to be dropped: that
    // store is no change of the player's to ask about.
    const bool edited = unsaved_;
    RecordScript::updateButtons(ScriptRecording::kStopped);
    unsaved_ = edited;
  }
  if (unsaved_ &&
      !askYesNo("Unsaved script changes", "You have unsaved script changes. Are you sure you want to discard them?"))
    return false;
  return true;
}

int ScriptsDialog::onDoubleClick(SkinElement*) { return 1; }

void ScriptsDialog::onPopupResized(skin::WindowId) { layout(); }

void ScriptsDialog::focusEditor() { AddScript::focusEditor(); }

void ScriptsDialog::onPopupMouseMove(skin::WindowId, skin::Point screen, bool) {
  pointAtLinks(popup_, screen, {"scriptRefLink"});
}

void ScriptsDialog::onFieldChanged(skin::WindowId field) {
  if (field != prefixField_) return;
  // The prefix is one character: what is typed after it is dropped.
  const std::string text = popupWindows().text(prefixField_);
  // The length check also ends any repeat: if setting the text reports a change again, one
  // character is left and nothing more happens.
  if (text.size() > 1) popupWindows().setText(prefixField_, text.substr(0, 1));
}

}  // namespace kestrane
