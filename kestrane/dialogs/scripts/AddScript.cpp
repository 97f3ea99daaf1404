#include "kestrane/dialogs/scripts/AddScript.h"

#include <algorithm>

#include "kestrane/automation/recording/RecordScript.h"
#include "kestrane/automation/scripts/Script.h"
#include "kestrane/automation/scripts/ScriptTokens.h"
#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/ui/PortalUrl.h"
#include "kestrane/core/ui/StringHelpers.h"
#include "kestrane/core/web/BrowserOpening.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/dialogs/scripts/ScriptsDialog.h"
#include "kestrane/dialogs/skinned/LinkPointer.h"
#include "kestrane/dialogs/variables/AddVar.h"
#include "kestrane/dialogs/variables/VarDialog.h"
#include "kestrane/platform/Services.h"

namespace kestrane {
namespace {

constexpr const char* kRefusedTitle = "Unable to set script";

// Scripts keep "\r\n" line ends; the editor shows and counts "\n" alone.
std::string editorTextOf(const std::string& text) { return replaceAll(normalizeLineEnds(text), "\r\n", "\n"); }
std::string scriptTextOf(const std::string& text) { return normalizeLineEnds(text); }

// The editor over its object, its text kept off the object's edge.
EdgeRect editorRect(const SkinnedPopup& popup) {
  EdgeRect rect = popup.rectOf("ScriptEditBox");
  rect.left += std::min(6, rect.width() / 4);
  rect.top += std::min(4, rect.height() / 4);
  return rect;
}

// A position of the editor's text as an offset into the script's text.
std::size_t scriptOffsetOf(const std::string& editorText, int position) {
  const std::size_t at = std::min(static_cast<std::size_t>(std::max(position, 0)), editorText.size());
  return at +
         static_cast<std::size_t>(std::count(editorText.begin(), editorText.begin() + static_cast<long>(at), '\n'));
}

}  // namespace

// Script names follow the rule of variable names: "%" marks an argument in both.
std::string cleanScriptName(const std::string& name) { return cleanVariableName(name); }

AddScript* AddScript::open(ScriptsDialog* owner, std::shared_ptr<Script> script) {
  if (AddScript* open = existing()) return open;
  if (owner == nullptr) return nullptr;
  return openOne(owner, std::move(script));
}

void AddScript::focusEditor() {
  if (AddScript* editor = existing()) popupWindows().focus(editor->nameField_);
}

bool AddScript::show(ScriptsDialog* owner, std::shared_ptr<Script> script) {
  script_ = std::move(script);
  setReturnsToMainWindow(false);
  const char* title = script_ ? "Edit Script" : "Create Script";
  const bool shown = openPopup("AddEditScript", title, true,
                               {{"ScriptOkay", [this] { okay(false); }},
                                {"ScriptCancel", [this] { cancel(); }},
                                {"ScriptVar", [] { VarDialog::open(); }},
                                {"recordBtn", [this] { okay(true); }},
                                {"stopBtn", [] { RecordScript::updateButtons(ScriptRecording::kStopped); }},
                                {"scriptRefLink", [] { openInBrowser(makePortalUrl(kScriptReferencePath)); }}},
                               "ScriptCancel", "ScriptOkay");
  if (!shown) return false;
  // The skin draws the caption: it says what the editor does too.
  if (SkinElement* caption = popup_.form()->findChild("Title", false)) caption->setText(title);
  owner_ = owner;
  owner_->setBusy(true);
  PopupWindows& windows = popupWindows();
  commentField_ = fieldOver("InnerCommentEditBox");
  nameField_ = fieldOver("InnerNameEditBox");
  editor_ = windows.createEditor(popup_.window(), editorRect(popup_), this);
  // Scripts line up in a fixed-pitch face, light grey (11.25 points, 15 pixels at 96 per inch);
  // the desktop's font matching gives its monospace font for the face.
  popup_.lookFrom("ScriptEditBox", editor_, skin::Font{.face = "Courier New", .size = 15}, 0xC8C8C8);
  if (script_) {
    oldName_ = script_->name();
    windows.setText(nameField_, script_->name());
    windows.setText(commentField_, script_->getComment());
    windows.setText(editor_, editorTextOf(script_->getText()));
    windows.setSelection(editor_, 0, 0);
  }
  ScriptRecording::instance().addObserver(this);
  showRecordingState(ScriptRecording::instance().state());
  windows.focus(nameField_);
  return true;
}

void AddScript::releaseControls() {
  if (ScriptRecording* recording = ScriptRecording::existing()) recording->removeObserver(this);
  if (owner_ != nullptr && ScriptsDialog::existing() == owner_) owner_->setBusy(false);
}

void AddScript::afterPopupClosed() {
  // The scripts dialog is where the user goes on, unless recording sent them to the command line.
  if (returnsToMainWindow()) return;
  if (ScriptsDialog* dialog = ScriptsDialog::existing()) popupWindows().focus(dialog->popup().window());
}

void AddScript::showRecordingState(ScriptRecording::State state) {
  const bool recording = state != ScriptRecording::kStopped;
  if (SkinElement* record = popup_.form()->findChild("recordBtn", false)) record->setVisible(!recording);
  if (SkinElement* stop = popup_.form()->findChild("stopBtn", false)) stop->setVisible(recording);
  popupWindows().setReadOnly(editor_, recording);
}

void AddScript::okay(bool record) {
  PopupWindows& windows = popupWindows();
  std::string name = windows.text(nameField_);
  const std::string comment = windows.text(commentField_);
  // Read afresh at every Okay: nothing of an earlier reading stays in it.
  std::string editorText = windows.text(editor_);
  if (name.empty()) {
    showMessage(kRefusedTitle, "Please enter a script name.");
    return;
  }
  name = cleanScriptName(name);
  if (name != oldName_ && owner_->nameInUse(name)) {
    showMessage(kRefusedTitle, "The script name you've entered is already in use. Please enter another.");
    return;
  }
  std::optional<std::size_t> insertAt;
  if (record) {
    // Recorded lines go where the selection was, in place of it.
    int start = 0, end = 0;
    windows.selection(editor_, start, end);
    start = std::clamp(start, 0, static_cast<int>(editorText.size()));
    end = std::clamp(end, start, static_cast<int>(editorText.size()));
    editorText.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
    insertAt = scriptOffsetOf(editorText, start);
  }
  const std::string text = scriptTextOf(editorText);
  ScriptsDialog* owner = owner_;
  std::shared_ptr<Script> saved = script_;
  if (saved) {
    saved->set(name, comment, text);
    owner->renameScript(saved, oldName_);
  } else {
    auto element = TeskDomNode::createElement("s");
    Script(name, comment, text).save(*element);
    owner->addScript(std::move(element));
    saved = owner->script(name);
  }
  // Recording: the player goes on in the command line, typing the commands that are recorded; in
  // the scripts dialog, their keys would change its run prefix and Enter would close it.
  setReturnsToMainWindow(record && saved);
  closeEditor();  // the dialog is free again
  if (record && saved) {
    saved->setInsertionPoint(insertAt);
    RecordScript::start(saved);
  }
}

void AddScript::cancel() {
  // Cancel, the window's close and Escape alike: what the player typed is not lost unasked.
  if (typedChanges() &&
      !askYesNo("Unsaved script changes", "You have unsaved script changes. Are you sure you want to discard them?"))
    return;
  closeEditor();
}

bool AddScript::typedChanges() const {
  const PopupWindows& windows = popupWindows();
  const std::string name = windows.text(nameField_);
  const std::string comment = windows.text(commentField_);
  const std::string text = windows.text(editor_);
  if (!script_) return !name.empty() || !comment.empty() || !text.empty();
  // Against the script as it is now: a recording into it changes the editor's text as well.
  return name != script_->name() || comment != script_->getComment() || text != editorTextOf(script_->getText());
}

int AddScript::onDoubleClick(SkinElement*) { return 1; }

void AddScript::onPopupMouseMove(skin::WindowId, skin::Point screen, bool) {
  pointAtLinks(popup_, screen, {"scriptRefLink"});
}

void AddScript::onPopupResized(skin::WindowId) {
  PopupWindows& windows = popupWindows();
  windows.place(nameField_, popup_.lineRectIn("InnerNameEditBox"));
  windows.place(commentField_, popup_.lineRectIn("InnerCommentEditBox"));
  windows.place(editor_, editorRect(popup_));
}

void AddScript::onFieldChanged(skin::WindowId field) {
  if (field != nameField_) return;
  const std::string typed = popupWindows().text(nameField_);
  const std::string clean = cleanScriptName(typed);
  if (clean == typed) return;
  // "%" is refused with the system's beep; a blank becomes "_" as it is typed.
  if (typed.find('%') != std::string::npos) platform::Services::instance().sounds().ringBell();
  int start = 0, end = 0;
  popupWindows().selection(nameField_, start, end);
  popupWindows().setText(nameField_, clean);
  const int dropped = static_cast<int>(typed.size() - clean.size());
  popupWindows().setSelection(nameField_, std::max(0, start - dropped), std::max(0, end - dropped));
}

bool AddScript::onFieldKey(skin::WindowId field, FieldKey key) {
  // The editor types Enter and Tab into the script; Escape leaves from anywhere.
  if (key == FieldKey::Escape || (field != editor_ && key == FieldKey::Enter)) return runKeyButton(key);
  if (field == editor_ || key != FieldKey::Tab) return false;
  popupWindows().focus(field == nameField_ ? commentField_ : editor_);
  return true;
}

void AddScript::recordingStateChanged(ScriptRecording::State state) { showRecordingState(state); }

void AddScript::recordedTextChanged(const Script& script) {
  if (script_.get() != &script) return;
  popupWindows().setText(editor_, editorTextOf(script_->getText()));
}

}  // namespace kestrane
