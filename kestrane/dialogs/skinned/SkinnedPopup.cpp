#include "kestrane/dialogs/skinned/SkinnedPopup.h"

#include <algorithm>
#include <vector>

#include "kestrane/automation/input/MainInput.h"
#include "kestrane/core/skinhost/FormPlacement.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinEventHandler.h"
#include "kestrane/core/skinhost/SkinForm.h"

namespace kestrane {
namespace {

// The modal pop-ups open now, the latest last: while one is open the main window takes no input,
// so a pop-up closing over it hands it the keyboard instead. Each leaves the list as it closes.
std::vector<const SkinnedPopup*>& openModalPopups() {
  static std::vector<const SkinnedPopup*> popups;
  return popups;
}

}  // namespace

bool SkinnedPopup::open(std::string_view formName, const std::string& title, bool sizable, PopupWindowEvents* events) {
  SkinForm* skin = skinForm();
  if (skin == nullptr || form_ != nullptr) return false;
  PopupWindows& windows = popupWindows();
  const ScreenPoint at = centredFormPosition(*skin, formName, [&](ScreenRect& mainWindow, ScreenRect& workArea) {
    return windows.mainWindowPlacement(mainWindow, workArea);
  });
  skin::WindowId made = 0;
  SkinElement* form = skin->createElementWindow(formName, at.x, at.y, [&](int left, int top, int width, int height) {
    made = windows.makePopup(title, left, top, width, height, sizable, this);
    return made;
  });
  if (made == 0) {
    // Nothing to show it in (headless).
    skin->destroyElement(form);
    return false;
  }
  form_ = form;
  window_ = made;
  events_ = events;
  return true;
}

void SkinnedPopup::setKeyButtons(SkinEventHandler& handler, std::string cancel, std::string confirm) {
  keyHandler_ = &handler;
  cancelButton_ = std::move(cancel);
  defaultButton_ = std::move(confirm);
}

void SkinnedPopup::makeModal() {
  if (form_ == nullptr || modal_) return;
  popupWindows().enableMainWindow(false);
  modal_ = true;
  openModalPopups().push_back(this);
}

void SkinnedPopup::close() {
  if (form_ == nullptr) return;
  SkinElement* form = form_;
  PopupWindows& windows = popupWindows();
  windows.forget(window_);
  form_ = nullptr;
  window_ = 0;
  events_ = nullptr;
  if (SkinForm* skin = skinForm()) skin->releaseElement(form);
  if (modal_) {
    std::erase(openModalPopups(), this);
    if (openModalPopups().empty()) windows.enableMainWindow(true);
  }
  modal_ = false;
}

void SkinnedPopup::closeToMainWindow() {
  if (form_ == nullptr) return;
  // A pop-up opened over a modal one (the help of the export dialog) gives the keyboard back to
  // that one: the main window behind takes none.
  const SkinnedPopup* under = nullptr;
  for (const SkinnedPopup* open : openModalPopups())
    if (open != this) under = open;
  popupWindows().handKeyboardOver(window_, under != nullptr ? under->window() : 0);
  close();
  if (under != nullptr) {
    popupWindows().focus(under->window());
    return;
  }
  // A main window disabled under a modal pop-up keeps no control with the keyboard, and the keys
  // it got from the moment it was active again went nowhere until a later request caught up: the
  // command line takes the keyboard now, before the window manager makes the window active.
  if (MainInput* input = MainInput::existing()) input->ensureFocus(true);
  popupWindows().activateMainWindow();
}

SkinElement* SkinnedPopup::find(std::string_view name) const {
  if (form_ == nullptr) return nullptr;
  SkinElement* element = form_->findChild(name, true);
  if (element->hasObject()) return element;
  if (SkinForm* skin = skinForm()) skin->destroyElement(element);
  return nullptr;
}

bool SkinnedPopup::watch(SkinEventHandler& handler, std::string_view name) const {
  SkinElement* element = find(name);
  if (element == nullptr) return false;
  handler.addElement(element);
  return true;
}

EdgeRect SkinnedPopup::rectOf(std::string_view name) const {
  EdgeRect rect;
  if (form_ == nullptr) return rect;
  if (SkinElement* element = form_->findChild(name, false)) element->position(form_, rect);
  return rect;
}

void SkinnedPopup::setText(std::string_view name, std::string_view text) const {
  if (form_ == nullptr) return;
  if (SkinElement* element = form_->findChild(name, false)) element->setText(text);
}

void SkinnedPopup::lookFrom(std::string_view name, skin::WindowId control) const {
  if (form_ == nullptr || control == 0) return;
  SkinElement* element = form_->findChild(name, false);
  if (element == nullptr) return;
  skin::Font font;
  element->getFont(font);
  lookFrom(name, control, font, element->textColor());
}

void SkinnedPopup::lookFrom(std::string_view name, skin::WindowId control, const skin::Font& font,
                            ColorRef text) const {
  if (form_ == nullptr || control == 0) return;
  SkinElement* element = form_->findChild(name, false);
  if (element == nullptr) return;
  ColorRef background = element->backgroundColor();
  // A transparent object lies on the field drawn behind it: a dark field, as the skin draws it.
  if (background == kNoColor) background = 0x171310;
  popupWindows().setLook(control, font, text, background);
}

EdgeRect SkinnedPopup::lineRectIn(std::string_view name) const {
  EdgeRect rect = rectOf(name);
  if (form_ == nullptr) return rect;
  skin::Font font;
  if (SkinElement* element = form_->findChild(name, false)) element->getFont(font);
  const int line = popupWindows().rowHeight(font);
  if (line < rect.height()) {
    rect.top += (rect.height() - line) / 2;
    rect.bottom = rect.top + line;
  }
  return rect;
}

void SkinnedPopup::onPopupClose(skin::WindowId popup) {
  if (events_ != nullptr) events_->onPopupClose(popup);
}

void SkinnedPopup::onPopupResized(skin::WindowId popup) {
  if (events_ != nullptr) events_->onPopupResized(popup);
}

void SkinnedPopup::onPopupFocused(skin::WindowId popup) {
  if (events_ != nullptr) events_->onPopupFocused(popup);
}

void SkinnedPopup::onPopupFocusLost(skin::WindowId popup) {
  if (events_ != nullptr) events_->onPopupFocusLost(popup);
}

void SkinnedPopup::onPopupMouseMove(skin::WindowId popup, skin::Point screen, bool leftDown) {
  if (events_ != nullptr) events_->onPopupMouseMove(popup, screen, leftDown);
}

void SkinnedPopup::onPopupWheel(skin::WindowId popup, int notches) {
  if (events_ != nullptr) events_->onPopupWheel(popup, notches);
}

// The dialog has the key first; a dialog that does not take it gets the click of its button.
bool SkinnedPopup::onPopupEscape(skin::WindowId popup) {
  if (events_ != nullptr && events_->onPopupEscape(popup)) return true;
  return clickButton(cancelButton_);
}

bool SkinnedPopup::onPopupEnter(skin::WindowId popup) {
  if (events_ != nullptr && events_->onPopupEnter(popup)) return true;
  return clickButton(defaultButton_);
}

bool SkinnedPopup::clickButton(const std::string& name) {
  if (form_ == nullptr || keyHandler_ == nullptr || name.empty()) return false;
  SkinElement* button = form_->findChild(name, false);
  if (button == nullptr || !button->visible()) return false;
  // The click may close the dialog and this pop-up with it: nothing of this is touched after it.
  SkinEventHandler* handler = keyHandler_;
  return handler->onClick(button) != 0;
}

}  // namespace kestrane
