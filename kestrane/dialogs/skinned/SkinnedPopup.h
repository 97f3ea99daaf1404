#pragma once
// The common making of the client's skinned pop-up dialogs: a pop-up of the form's size centred
// on the main window (kept inside its monitor), the form bound to it, and the lookups of the
// form's objects that the dialogs register, measure and colour their controls from. The pop-up's
// events reach the dialog through it, so that Escape and Enter answer every dialog alike.
#include <string>
#include <string_view>

#include "kestrane/core/ui/EdgeRect.h"
#include "kestrane/dialogs/skinned/PopupWindows.h"

namespace kestrane {

class SkinElement;
class SkinEventHandler;

class SkinnedPopup : private PopupWindowEvents {
 public:
  SkinnedPopup() = default;
  SkinnedPopup(const SkinnedPopup&) = delete;
  SkinnedPopup& operator=(const SkinnedPopup&) = delete;

  // Makes the pop-up and binds the form to it; false (and nothing made) when there is no skin or
  // no window side. The pop-up's events go to `events`.
  bool open(std::string_view formName, const std::string& title, bool sizable, PopupWindowEvents* events);
  // The buttons the desktop's keys click through the handler when the dialog leaves the key to
  // the pop-up: Escape its Cancel (or close) button, Enter its default button. An empty name, or
  // a button the skin lacks or hides, leaves that key alone.
  void setKeyButtons(SkinEventHandler& handler, std::string cancel, std::string confirm);
  // While the pop-up is open the main window takes no input.
  void makeModal();
  // Unbinds the form and destroys the window with everything in it; the main window takes input
  // again when makeModal took it.
  void close();
  // Closes the pop-up at its dialog's end, and the main window has the focus again.
  void closeToMainWindow();
  ~SkinnedPopup() { close(); }

  SkinElement* form() const { return form_; }
  skin::WindowId window() const { return window_; }
  bool isOpen() const { return form_ != nullptr; }

  // The named object below the form, reported when missing; null then (its stand-in goes).
  SkinElement* find(std::string_view name) const;
  // Registers the named object's events with the handler; false when the object is missing.
  bool watch(SkinEventHandler& handler, std::string_view name) const;
  // The object's rectangle in the pop-up's client area; empty when missing.
  EdgeRect rectOf(std::string_view name) const;
  // Sets an object's text when it exists.
  void setText(std::string_view name, std::string_view text) const;
  // The object's font and colours on a control of the window side.
  void lookFrom(std::string_view name, skin::WindowId control) const;
  // The same with a font and text colour of the dialog's own, on the object's background.
  void lookFrom(std::string_view name, skin::WindowId control, const skin::Font& font, ColorRef text) const;
  // A control over the named object, one text line high and centred in it vertically.
  EdgeRect lineRectIn(std::string_view name) const;

 private:
  void onPopupClose(skin::WindowId popup) override;
  void onPopupResized(skin::WindowId popup) override;
  void onPopupFocused(skin::WindowId popup) override;
  void onPopupFocusLost(skin::WindowId popup) override;
  bool onPopupEscape(skin::WindowId popup) override;
  bool onPopupEnter(skin::WindowId popup) override;
  void onPopupMouseMove(skin::WindowId popup, skin::Point screen, bool leftDown) override;
  void onPopupWheel(skin::WindowId popup, int notches) override;
  // Clicks the named button as the player would; it may close the pop-up and delete its owner.
  bool clickButton(const std::string& name);

  SkinElement* form_ = nullptr;
  skin::WindowId window_ = 0;
  bool modal_ = false;
  PopupWindowEvents* events_ = nullptr;
  SkinEventHandler* keyHandler_ = nullptr;
  std::string cancelButton_;
  std::string defaultButton_;
};

}  // namespace kestrane
