#include "kestrane/dialogs/variables/AddVar.h"

#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/dialogs/variables/VarDialog.h"
#include "kestrane/platform/Services.h"

namespace kestrane {
namespace {

constexpr const char* kRefusedTitle = "Unable to set variable";

}  // namespace

std::string cleanVariableName(const std::string& name) {
  std::string clean;
  for (char c : name) {
    if (c == '%') continue;
    clean += c == ' ' ? '_' : c;
  }
  return clean;
}

AddVar* AddVar::open(const std::string& name, const std::string& value) {
  if (AddVar* open = existing()) return open;
  std::unique_ptr<AddVar> made(new AddVar());
  if (!made->show(name, value)) return nullptr;
  exchange(std::move(made));
  return existing();
}

void AddVar::closeEditor() { destroyInstance(); }

void AddVar::focusEditor() {
  if (AddVar* editor = existing()) popupWindows().focus(editor->nameField_);
}

bool AddVar::show(const std::string& name, const std::string& value) {
  editing_ = !name.empty();
  oldName_ = name;
  if (!popup_.open("AddVar", editing_ ? "Edit Variable" : "Create Variable", false, this)) return false;
  for (const char* button : {"VarOkay", "VarCancel", "close"}) popup_.watch(*this, button);
  popup_.setKeyButtons(*this, "VarCancel", "VarOkay");
  PopupWindows& windows = popupWindows();
  valueField_ = windows.createField(popup_.window(), popup_.lineRectIn("InnerEditBox"), this);
  popup_.lookFrom("InnerEditBox", valueField_);
  nameField_ = windows.createField(popup_.window(), popup_.lineRectIn("InnerKeyEditBox"), this);
  popup_.lookFrom("InnerKeyEditBox", nameField_);
  windows.setText(nameField_, name);
  windows.setText(valueField_, value);
  windows.focus(nameField_);
  if (VarDialog* dialog = VarDialog::existing()) dialog->setChildOpen(true);
  return true;
}

AddVar::~AddVar() {
  removeAllElements();
  popup_.close();
  if (VarDialog* dialog = VarDialog::existing()) {
    dialog->setChildOpen(false);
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
  const bool taken = dialog != nullptr && dialog->hasVariable(name) && (!editing_ || name != oldName_);
  if (taken) {
    showMessage(kRefusedTitle, "The variable name you've entered is already in use. Please enter another.");
    return;
  }
  const std::string oldName = oldName_;
  const bool editing = editing_;
  closeEditor();  // deletes this editor
  if (dialog == nullptr || VarDialog::existing() != dialog) return;
  if (editing)
    dialog->renameVariable(oldName, name, value);
  else
    dialog->setVariable(name, value);
}

int AddVar::onClick(SkinElement* element) {
  const std::string name = element->getName();
  if (name == "VarOkay") {
    okay();
  } else if (name == "VarCancel" || name == "close") {
    closeEditor();
  } else {
    return 0;
  }
  return 1;
}

void AddVar::onPopupClose(skin::WindowId) { closeEditor(); }

bool AddVar::onFieldKey(skin::WindowId field, FieldKey key) {
  switch (key) {
    case FieldKey::Tab:
      popupWindows().focus(field == nameField_ ? valueField_ : nameField_);
      return true;
    case FieldKey::Enter:
      okay();
      return true;
    case FieldKey::Escape:
      closeEditor();
      return true;
  }
  return false;
}

void AddVar::onFieldChanged(skin::WindowId field) {
  if (field != nameField_) return;
  PopupWindows& windows = popupWindows();
  const std::string typed = windows.text(nameField_);
  const std::string clean = cleanVariableName(typed);
  if (clean == typed) return;
  // "%" is refused with the desktop's bell; a blank becomes "_" as it is typed.
  if (typed.find('%') != std::string::npos) platform::Services::instance().sounds().ringBell();
  windows.setText(nameField_, clean);
}

}  // namespace kestrane
