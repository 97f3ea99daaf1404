/*
 * Edits one variable's name and value in a pop-up; an empty name given to show means a new
 * variable, any other an existing one to change. The name is cleaned while it is typed and again
 * in okay, which refuses an empty or taken name, closes the editor and hands the result to the
 * variable dialog. That dialog is marked busy while the editor is open, and afterPopupClosed frees
 * it and gives it the keyboard.
 */
#include "kestrane/dialogs/variables/AddVar.h"

#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/dialogs/variables/VarDialog.h"
#include "kestrane/platform/Services.h"

namespace kestrane {
namespace {

constexpr const char* kRefusedTitle = "Unable to set variable";

}  // namespace

// "my %var" becomes "my_var". Cleaning a clean name changes nothing, which onFieldChanged relies
// on to stop.
std::string cleanVariableName(const std::string& name) {
  std::string clean;
  for (char c : name) {
    if (c == '%') continue;
    clean += c == ' ' ? '_' : c;
  }
  return clean;
}

AddVar* AddVar::open(const std::string& name, const std::string& value) { return openOne(name, value); }

void AddVar::focusEditor() {
  if (AddVar* editor = existing()) popupWindows().focus(editor->nameField_);
}

bool AddVar::show(const std::string& name, const std::string& value) {
  editing_ = !name.empty();
  oldName_ = name;
  setReturnsToMainWindow(false);
  if (!openPopup("AddVar", editing_ ? "Edit Variable" : "Create Variable", false,
                 {{"VarOkay", [this] { okay(); }}, {"VarCancel", closeEditor}}, "VarCancel", "VarOkay")) {
    return false;
  }
  PopupWindows& windows = popupWindows();
  valueField_ = fieldOver("InnerEditBox");
  nameField_ = fieldOver("InnerKeyEditBox");
  windows.setText(nameField_, name);
  windows.setText(valueField_, value);
  windows.focus(nameField_);
  // Set only once the pop-up is open, so a failed opening leaves the dialog usable.
  if (VarDialog* dialog = VarDialog::existing()) dialog->setBusy(true);
  return true;
}

void AddVar::afterPopupClosed() {
  if (VarDialog* dialog = VarDialog::existing()) {
    dialog->setBusy(false);
    popupWindows().focus(dialog->popup().window());
  }
}

void AddVar::okay() {
  PopupWindows& windows = popupWindows();
  const std::string typed = windows.text(nameField_);
  const std::string value = windows.text(valueField_);
  const std::string name = cleanVariableName(typed);
  if (name.empty()) {
    showMessage(kRefusedTitle, "Please enter a variable name.");
    return;
  }
  VarDialog* dialog = VarDialog::existing();
  // An edited variable may keep its own name: "hp" saved as "hp" passes, but "hp" renamed to an
  // existing "mp" is refused.
  const bool taken = dialog != nullptr && dialog->hasVariable(name) && (!editing_ || name != oldName_);
  if (taken) {
    showMessage(kRefusedTitle, "The variable name you've entered is already in use. Please enter another.");
    return;
  }
  // Copied before closeEditor, since no member is read after it.
  const std::string oldName = oldName_;
  const bool editing = editing_;
  closeEditor();
  // The dialog is looked up again after closing, and the result is dropped if it has gone or been
  // replaced.
  if (dialog == nullptr || VarDialog::existing() != dialog) return;
  if (editing)
    dialog->renameVariable(oldName, name, value);
  else
    dialog->setVariable(name, value);
}

bool AddVar::onFieldKey(skin::WindowId field, FieldKey key) {
  if (key != FieldKey::Tab) return runKeyButton(key);
  popupWindows().focus(field == nameField_ ? valueField_ : nameField_);
  return true;
}

void AddVar::onFieldChanged(skin::WindowId field) {
  if (field != nameField_) return;
  PopupWindows& windows = popupWindows();
  const std::string typed = windows.text(nameField_);
  const std::string clean = cleanVariableName(typed);
  if (clean == typed) return;
  // "%" is refused with the desktop's bell; a blank becomes "_" as it is typed.
  if (typed.find('%') != std::string::npos) platform::Services::instance().sounds().ringBell();
  // Should this write raise another change, the text then equals its cleaned form and the handler
  // returns early.
  windows.setText(nameField_, clean);
}

}  // namespace kestrane
