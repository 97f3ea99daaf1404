#pragma once
// The window side of the text windows' text areas: a window that paints through a TextCanvas and
// reports the mouse, the cursor over it, and the small window that carries a dragged link's
// text. The wx side implements it (link/streams/wx); headless tests install a fake. Until one is
// installed there are no text areas: the text windows keep their text and layout all the same.
#include <functional>
#include <memory>
#include <string>

#include "kestrane/core/ui/EdgeRect.h"
#include "kestrane/core/ui/WindowPrimitives.h"
#include "kestrane/link/windows/FrameWindows.h"
#include "kestrane/platform/Seam.h"
#include "kestrane/skin/Geometry.h"

namespace kestrane {

class TextCanvas;

// What a text area hears. Coordinates are the text area's; every handler may end the window.
class TextAreaEvents {
 public:
  virtual ~TextAreaEvents() = default;
  // Paint the area now (only from the paint handler, at most once a frame).
  virtual void onPaint(TextCanvas& canvas, const EdgeRect& area) = 0;
  virtual void onLeftDown(skin::Point /*at*/, bool /*shift*/, bool /*doubleClick*/) {}
  virtual void onMouseMove(skin::Point /*at*/, bool /*leftDown*/) {}
  virtual void onLeftUp(skin::Point /*at*/) {}
  // The area lost the mouse it held (another window took it, or the desktop cancelled).
  virtual void onCaptureLost() {}
  virtual void onContextMenu(skin::Point /*screen*/) {}
  // The wheel turned (120 a notch, positive away from the user).
  virtual void onWheel(int /*delta*/) {}
  // What the area shows, a line each (Windows-1252), for the program's window report.
  virtual std::string shownText() const { return {}; }
};

// The primitives (place, cursor, mouse; destroyWindow ends a text area) are WindowPrimitives'.
class TextAreaWindows : public virtual WindowPrimitives {
 public:
  ~TextAreaWindows() override = default;
  // A shown text area inside parent (a window of the frame side).
  virtual WindowId createTextArea(WindowId /*parent*/, const EdgeRect& /*rect*/, TextAreaEvents* /*events*/) {
    return 0;
  }
  // Asks for a paint of a part of the area; requests are gathered into one paint.
  virtual void invalidate(WindowId /*area*/, const EdgeRect& /*rect*/) {}
  // The area's content moved up by pixels: the area moves what it shows with it, and paints the
  // strip that comes in at the bottom. False where it cannot (then the caller asks for a paint).
  virtual bool moveUp(WindowId /*area*/, int /*pixels*/) { return false; }
  // The desktop's double-click time.
  virtual int doubleClickMillis() const { return 500; }
  // The window under a screen point, searched from the innermost outwards, that isTarget accepts;
  // 0 when none.
  virtual WindowId windowAt(skin::Point /*screen*/, const std::function<bool(WindowId)>& /*isTarget*/) const {
    return 0;
  }
  // The small borderless window with a dragged link's text, at a screen point; hidden again.
  virtual void showDragImage(const std::string& /*text*/, skin::Point /*screen*/) {}
  virtual void hideDragImage() {}
};

inline const Seam<TextAreaWindows>::Name kTextAreaWindowsSeam{"TextAreaWindows", "kestrane/app/wx/ProgramWindows.cpp"};

// The window side installed now (the built-in one without windows while none is).
inline TextAreaWindows& textAreaWindows() { return Seam<TextAreaWindows>::get(); }

using TextAreaWindowsInstallation = Seam<TextAreaWindows>::Installation;

}  // namespace kestrane
