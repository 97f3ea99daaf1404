/*
 * Runs a dialog's button table: clicks on watched skin objects and the Enter and Escape keys of
 * fields all end in a table entry's action. openPopup must succeed first, since it fills the table
 * that button searches. Closing drops the element registrations and the controls before the pop-up
 * itself.
 */
#include "kestrane/dialogs/skinned/SkinnedDialog.h"

#include "kestrane/core/skinhost/SkinElement.h"

namespace kestrane {

// The derived part is already gone here, so an override of releaseControls can no longer run;
// releaseWindows has to be called earlier for that.
SkinnedDialog::~SkinnedDialog() { closePopup(); }

bool SkinnedDialog::openPopup(std::string_view form, const std::string& title, bool sizable,
                              std::vector<Button> buttons, std::string cancel, std::string confirm) {
  if (!popup_.open(form, title, sizable, this)) return false;
  buttons_ = std::move(buttons);
  // The window's own close button does what the cancel entry does, unless the table names it.
  if (button("close") == nullptr) {
    if (const Button* cancelEntry = button(cancel)) {
      // The action is copied out first because push_back may move the entries and leave
      // cancelEntry dangling.
      std::function<void()> action = cancelEntry->action;
      buttons_.push_back({"close", std::move(action)});
    }
  }
  for (const Button& entry : buttons_) popup_.watch(*this, entry.name);
  cancelButton_ = cancel;
  defaultButton_ = confirm;
  popup_.setKeyButtons(*this, std::move(cancel), std::move(confirm));
  return true;
}

const SkinnedDialog::Button* SkinnedDialog::button(std::string_view name) const {
  for (const Button& entry : buttons_) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

int SkinnedDialog::onClick(SkinElement* element) {
  const Button* entry = button(element->getName());
  if (entry == nullptr) return 0;
  // The action may close the dialog; it stays alive until the event has returned.
  const std::function<void()> action = entry->action;
  action();
  return 1;
}

void SkinnedDialog::clickButton(std::string_view name) {
  if (SkinElement* element = popup_.find(name)) onClick(element);
}

skin::WindowId SkinnedDialog::fieldOver(std::string_view object) {
  const skin::WindowId field = popupWindows().createField(popup_.window(), popup_.lineRectIn(object), this);
  popup_.lookFrom(object, field);
  return field;
}

bool SkinnedDialog::runKeyButton(FieldKey key) {
  if (key == FieldKey::Tab) return false;
  const Button* entry = button(key == FieldKey::Enter ? defaultButton_ : cancelButton_);
  if (entry == nullptr) return false;
  // Copied for the same reason as in onClick: the action may close the dialog.
  const std::function<void()> action = entry->action;
  action();
  return true;
}

void SkinnedDialog::releaseWindows() {
  // Read before closing, so that afterPopupClosed runs only when this call found the pop-up open.
  const bool wasOpen = popup_.isOpen();
  removeAllElements();
  releaseControls();
  closePopup();
  if (wasOpen) afterPopupClosed();
}

void SkinnedDialog::closePopup() {
  removeAllElements();
  if (returnsToMainWindow_) {
    popup_.closeToMainWindow();
  } else {
    popup_.close();
  }
}

}  // namespace kestrane
