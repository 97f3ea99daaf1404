#pragma once
// The options panel: "Options Button" in the main window's top bar drops it down, a borderless
// pop-up skinned with "Options" that holds the buttons opening the client's option dialogs and
// the music, sound and image toggles. It closes when one of its buttons is used, on Escape and
// when it loses the focus. One exists from start-up on, so that the button works at once.
#include <string>
#include <vector>

#include "kestrane/core/skinhost/SkinEventHandler.h"
#include "kestrane/core/ui/EdgeRect.h"
#include "kestrane/dialogs/skinned/PopupWindows.h"
#include "kestrane/platform/Singleton.h"

namespace kestrane {

class OptionsDialog : public SkinEventHandler, private PopupWindowEvents, public Singleton<OptionsDialog> {
 public:
  // The one panel, made on first use (null while there is no skin).
  static OptionsDialog* instance();

  ~OptionsDialog() override;

  // Opens the panel with its top-left corner at the screen point.
  void open(int x, int y);
  // Closes the open panel; nothing when it is closed.
  void close();
  // The focus left the panel: closes it unless the pointer is over it; a close with the pointer
  // on "Options Button" keeps the click now arriving there from opening it again.
  void trackMouse();

  int onClick(SkinElement* element) override;
  int onDoubleClick(SkinElement* element) override;
  int onMouseDown(SkinElement* element, int button, int x, int y) override;
  int onMouseUp(SkinElement* element, int button, int x, int y) override;

  bool isOpen() const { return open_; }
  bool suppressReopen() const { return suppressReopen_; }
  skin::WindowId window() const { return window_; }
  SkinElement* panel() const { return panel_; }

 private:
  friend class Singleton<OptionsDialog>;
  OptionsDialog();
  void buildPanel();
  // "Options Button" on the screen; false when it or "TopArea" is missing.
  bool buttonRectOnScreen(EdgeRect& rect, int& bottomInTopArea) const;
  void openBelowButton();

  void onPopupClose(skin::WindowId popup) override;
  void onPopupFocusLost(skin::WindowId popup) override;
  bool onPopupEscape(skin::WindowId popup) override;
  void onKeyCaptured(skin::WindowId box, const platform::KeyStroke& stroke) override;

  SkinElement* optionsButton_ = nullptr;
  SkinElement* panel_ = nullptr;
  skin::WindowId window_ = 0;
  skin::WindowId keySink_ = 0;
  EdgeRect panelRect_;
  // The panel's buttons and toggles, registered while it is open.
  std::vector<SkinElement*> panelElements_;
  int width_ = 0;
  int height_ = 0;
  bool open_ = false;
  bool suppressReopen_ = false;
};

}  // namespace kestrane
