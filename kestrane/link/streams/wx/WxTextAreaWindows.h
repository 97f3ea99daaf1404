#pragma once
// The text areas on wx: a plain window that paints through the text model in its paint handler
// (double-buffered; repaint requests gathered into one paint per turn of the event loop) and
// reports the mouse; and the small borderless window that carries a dragged link's text.
#include <wx/event.h>
#include <wx/popupwin.h>
#include <wx/weakref.h>

#include <memory>
#include <string>

#include "kestrane/core/ui/wx/WxWindowPrimitives.h"
#include "kestrane/link/streams/TextAreaWindows.h"

class wxWindow;

namespace kestrane {

class WxTextAreaWindows : public TextAreaWindows, public WxWindowPrimitives {
 public:
  WxTextAreaWindows();
  ~WxTextAreaWindows() override;

  WindowId createTextArea(WindowId parent, const EdgeRect& rect, TextAreaEvents* events) override;
  void destroyWindow(WindowId area) override;
  void invalidate(WindowId area, const EdgeRect& rect) override;
  bool moveUp(WindowId area, int pixels) override;
  int doubleClickMillis() const override;
  WindowId windowAt(skin::Point screen, const std::function<bool(WindowId)>& isTarget) const override;
  void showDragImage(const std::string& text, skin::Point screen) override;
  void hideDragImage() override;

  // Paints of every text area so far (the benchmark counts them).
  static long paintCount();
  // Paints of one text area so far.
  static long paintCount(WindowId area);
  // The rows of one text area its paints have drawn from the text so far (pixels moved up are
  // not drawn again).
  static long drawnRows(WindowId area);

 private:
  class DragImage;
  // Made as a pop-up of the main window, it goes with that window; the reference lets go of it
  // then, so that nothing destroys it twice.
  wxWeakRef<wxPopupWindow> dragImage_;
};

}  // namespace kestrane
