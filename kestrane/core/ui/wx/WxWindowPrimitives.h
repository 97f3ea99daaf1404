#pragma once
// The window primitives on wx, for plain wxWindows (an id is the window's address). A window side
// whose windows are more than that (a frame in a shell of its own, a dialog's light windows)
// answers for those first and hands the rest to these. The conversions to wx come with it.
#include "kestrane/core/ui/WindowPrimitives.h"
#include "kestrane/core/ui/wx/WxConversions.h"

namespace kestrane {

class WxWindowPrimitives : public virtual WindowPrimitives {
 public:
  void destroyWindow(WindowId window) override;
  void setParent(WindowId window, WindowId parent) override;
  WindowId parentOf(WindowId window) const override;
  EdgeRect rect(WindowId window) const override;
  void setRect(WindowId window, const EdgeRect& rect) override;
  EdgeRect screenRect(WindowId window) const override;
  skin::Point clientToScreen(WindowId window, skin::Point p) const override;
  skin::Point screenToClient(WindowId window, skin::Point p) const override;
  void show(WindowId window, bool shown) override;
  bool isShown(WindowId window) const override;
  void lower(WindowId window) override;
  void refresh(WindowId window) override;
  void setCursor(WindowId window, WindowCursor cursor) override;
  void setBackgroundColor(WindowId window, ColorRef color) override;
  void captureMouse(WindowId window) override;
  void releaseMouse(WindowId window) override;
  bool hasCapture(WindowId window) const override;
  skin::Point cursorPosition() const override;
  void setCursorPosition(skin::Point screen) override;
  skin::Size screenSize() const override;
  void setFocus(WindowId window) override;
  WindowId focusWindow() const override;
  bool focusInside(WindowId window) const override;
};

}  // namespace kestrane
