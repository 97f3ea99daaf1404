/*
 * Runs the macro editor from opening to handing over the result. show() splits the list line into
 * key and action and marks the macros dialog busy; each captured key then goes through capture()
 * and checkKey(), which set the flags and the two label lines. okay() refuses on those flags, and
 * otherwise closes the editor before it calls the macros dialog, which is freed by that closing.
 */
#include "kestrane/dialogs/macros/AddMacro.h"

#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/ui/PortalUrl.h"
#include "kestrane/core/ui/StringHelpers.h"
#include "kestrane/core/web/BrowserOpening.h"
#include "kestrane/dialogs/macros/MacrosDialog.h"

namespace kestrane {
namespace {

constexpr const char* kRefusedTitle = "Unable to set macro";

bool isCombination(const std::string& key) {
  return key.rfind("Alt-", 0) == 0 || key.rfind("Ctrl-", 0) == 0 || key.rfind("Shift-", 0) == 0;
}

// "Ctrl-Shift-F5" becomes "F5". okay() only tests whether the result is empty, that is, whether a
// key has been set at all.
std::string withoutPrefixes(std::string key) {
  for (const char* prefix : {"Alt-", "Ctrl-", "Shift-"}) key = replaceAll(key, prefix, "");
  return key;
}

}  // namespace

// Names are compared whole and case matters: "A" is reserved, but "Ctrl-A" and "Shift-Enter" are
// not.
bool isReservedMacroKey(const std::string& key) {
  if (key.size() == 1 && ((key[0] >= 'A' && key[0] <= 'Z') || (key[0] >= '0' && key[0] <= '9'))) return true;
  for (const char* fixed : {"Enter", "Back Space", "Alt-F4", "Alt-Tab", "Left Windows", "Application"}) {
    if (key == fixed) return true;
  }
  // The loops spell out all sixteen names, with modifiers in the order Alt, Ctrl, Shift. A name
  // with them in another order would not match.
  for (const char* lock : {"Caps Lock", "Num Lock"}) {
    for (const char* alt : {"", "Alt-"}) {
      for (const char* ctrl : {"", "Ctrl-"}) {
        for (const char* shift : {"", "Shift-"}) {
          if (key == std::string(alt) + ctrl + shift + lock) return true;
        }
      }
    }
  }
  return false;
}

AddMacro* AddMacro::open(MacrosDialog* dialog, const std::string& line) {
  if (AddMacro* open = existing()) return open;
  if (dialog == nullptr) return nullptr;
  return openOne(dialog, line);
}

void AddMacro::focusEditor() {
  if (AddMacro* editor = existing()) popupWindows().focus(editor->keyBox_);
}

bool AddMacro::show(MacrosDialog* dialog, const std::string& line) {
  editing_ = !line.empty();
  const bool shown = openPopup("AddMacro", editing_ ? "Edit Macro" : "Create Macro", false,
                               {{"AddMacroOkay", [this] { okay(); }},
                                {"AddMacroCancel", closeEditor},
                                {"AddMacroHelp", [] { openInBrowser(makePortalUrl("/pnx/macros/macrohelp.htm")); }}},
                               "AddMacroCancel", "AddMacroOkay");
  // Nothing has been marked busy yet, and dialog_ is still null, so releaseControls() has nothing
  // to undo after a failed opening.
  if (!shown) return false;
  dialog_ = dialog;
  dialog_->setBusy(true);
  PopupWindows& windows = popupWindows();
  actionField_ = fieldOver("InnerEditBox");
  keyBox_ = windows.createKeyBox(popup_.window(), popup_.lineRectIn("InnerKeyEditBox"), this);
  popup_.lookFrom("InnerKeyEditBox", keyBox_);
  const std::size_t tab = line.find('\t');
  const std::string action = tab == std::string::npos ? line : line.substr(tab + 1);
  // The old key is kept so that checkKey() can accept it unchanged and editMacro() can tell which
  // binding to replace. For a new macro both are empty.
  key_ = oldKey_ = line.substr(0, tab);
  baseKey_ = withoutPrefixes(key_);
  windows.setText(actionField_, editing_ ? action : "");
  windows.setText(keyBox_, key_);
  popup_.setText("LabelLine1", "");
  popup_.setText("LabelLine2", "");
  windows.focus(keyBox_);
  return true;
}

void AddMacro::releaseControls() {
  // The macros dialog may have gone first, so the pointer is compared with the open one before it
  // is followed.
  if (dialog_ != nullptr && MacrosDialog::existing() == dialog_) dialog_->setBusy(false);
}

void AddMacro::afterPopupClosed() {
  // The macros dialog is where the user goes on.
  if (MacrosDialog* dialog = MacrosDialog::existing()) popupWindows().focus(dialog->popup().window());
}

void AddMacro::capture(const platform::KeyStroke& stroke) {
  // A modifier pressed alone leaves the key captured earlier in place, as does a key without a
  // name below.
  if (platform::isModifierKey(stroke.key)) return;
  const std::string base = platform::keyBaseName(stroke.key, stroke.extended);
  if (base.empty()) return;
  baseKey_ = base;
  key_ = platform::keyName(stroke);
  checkKey();
  popupWindows().setText(keyBox_, key_);
}

void AddMacro::checkKey() {
  const bool combination = isCombination(key_);
  // Keeping the key being edited is no conflict, although the dialog has it bound. A bound key is
  // never also marked reserved, so at most one flag is set and one reason shown.
  assigned_ = key_ != oldKey_ && dialog_ != nullptr && dialog_->isBound(key_);
  reserved_ = !assigned_ && isReservedMacroKey(key_);
  if (assigned_ || reserved_) {
    popup_.setText("LabelLine1", combination ? "Key combination not available." : "Key not available.");
    if (assigned_)
      popup_.setText("LabelLine2", "(already has macro assigned)");
    else
      popup_.setText("LabelLine2", combination ? "(reserved key combonation)" : "(reserved key)");
  } else {
    popup_.setText("LabelLine1", "");
    popup_.setText("LabelLine2", "");
  }
}

void AddMacro::okay() {
  if (baseKey_.empty()) {
    showMessage(kRefusedTitle, "First set a key to use with the macro.");
    return;
  }
  if (assigned_) {
    showMessage(kRefusedTitle, "A macro is already assigned to this key combination.");
    return;
  }
  if (reserved_) {
    showMessage(kRefusedTitle, "This key combination cannot have a macro assigned to it.");
    return;
  }
  std::string action = popupWindows().text(actionField_);
  // A longer action is cut to 32767 bytes without a message.
  if (action.size() > 32767) action.resize(32767);
  // Copied beforehand because closeEditor() ends this editor; no member is read after it.
  MacrosDialog* dialog = dialog_;
  const std::string key = key_, oldKey = oldKey_;
  const bool editing = editing_;
  closeEditor();  // the dialog is free again
  // Checked again because the dialog may no longer be open once the editor has closed; the edit is
  // then dropped.
  if (MacrosDialog::existing() != dialog) return;
  if (editing)
    dialog->editMacro(action, key, oldKey);
  else
    dialog->addMacro(action, key);
}

int AddMacro::onDoubleClick(SkinElement*) { return 1; }

// Keys in the capture box are not passed on, since there they are candidates for the binding.
bool AddMacro::onFieldKey(skin::WindowId field, FieldKey key) { return field == actionField_ && runKeyButton(key); }

void AddMacro::onKeyCaptured(skin::WindowId box, const platform::KeyStroke& stroke) {
  if (box == keyBox_) capture(stroke);
}

}  // namespace kestrane
