#include "kestrane/dialogs/skinned/SkinnedPopup.h"

#include "kestrane/core/skinhost/FormPlacement.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinEventHandler.h"
#include "kestrane/core/skinhost/SkinForm.h"

namespace kestrane {

bool SkinnedPopup::open(std::string_view formName, const std::string& title, bool sizable, PopupWindowEvents* events) {
  SkinForm* skin = skinForm();
  if (skin == nullptr || form_ != nullptr) return false;
  PopupWindows& windows = popupWindows();
  const ScreenPoint at = centredFormPosition(*skin, formName, [&](ScreenRect& mainWindow, ScreenRect& workArea) {
    return windows.mainWindowPlacement(mainWindow, workArea);
  });
  skin::WindowId made = 0;
  SkinElement* form = skin->createElementWindow(formName, at.x, at.y, [&](int left, int top, int width, int height) {
    made = windows.makePopup(title, left, top, width, height, sizable, events);
    return made;
  });
  if (made == 0) {
    // Nothing to show it in (headless).
    skin->destroyElement(form);
    return false;
  }
  form_ = form;
  window_ = made;
  return true;
}

void SkinnedPopup::makeModal() {
  if (form_ == nullptr || modal_) return;
  popupWindows().enableMainWindow(false);
  modal_ = true;
}

void SkinnedPopup::close() {
  if (form_ == nullptr) return;
  SkinElement* form = form_;
  PopupWindows& windows = popupWindows();
  windows.forget(window_);
  form_ = nullptr;
  window_ = 0;
  if (SkinForm* skin = skinForm()) skin->releaseElement(form);
  if (modal_) windows.enableMainWindow(true);
  modal_ = false;
}

void SkinnedPopup::closeToMainWindow() {
  if (form_ == nullptr) return;
  close();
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

}  // namespace kestrane
