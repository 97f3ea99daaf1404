#pragma once
// What the server's dialogs need of the window side: plain surfaces (which the skin draws once a
// form is bound to them), native edit fields, pictures, the mouse, the cursor and the keyboard
// focus. The wx side implements it (dialogs/dynamic/wx); tests install a fake that keeps windows
// as rectangles. Until one is installed, the built-in side has no windows: it makes none, and
// every query answers with nothing.
//
// Texts are the client's (Windows-1252). A window's rect is relative to its parent's client area;
// windows draw no border of their own, so a window's client area is its whole rect.
#include <functional>
#include <memory>
#include <string>

#include "kestrane/core/ui/ColorRef.h"
#include "kestrane/core/ui/EdgeRect.h"
#include "kestrane/core/ui/WindowPrimitives.h"
#include "kestrane/platform/Seam.h"
#include "kestrane/skin/Font.h"
#include "kestrane/skin/Geometry.h"

namespace kestrane {

// Keys an edit field hands to its owner before acting on them itself.
enum class EditKey { Tab, Enter, Escape };

// The picture formats a picture window decodes.
enum class PictureFormat { Bmp, Jpeg, Gif };

// What the windows of a dialog report. Every handler may end the dialog's controls (and with them
// the window): the window side touches nothing of its own after calling one.
class DialogWindowEvents {
 public:
  virtual ~DialogWindowEvents() = default;
  // Mouse buttons inside the window (window coordinates are not needed: the skin has them).
  virtual void onLeftDown(WindowId /*window*/) {}
  virtual void onLeftUp(WindowId /*window*/) {}
  virtual void onRightDown(WindowId /*window*/) {}
  // The wheel turned over the window: 120 a notch, positive away from the user, with the
  // desktop's lines per notch. False leaves the wheel to the window's parents.
  virtual bool onWheel(WindowId /*window*/, int /*delta*/, int /*linesPerNotch*/) { return false; }
  // The cursor the pointer should show over the window (screen point).
  virtual WindowCursor cursorFor(WindowId /*window*/, skin::Point /*screen*/) { return WindowCursor::Default; }
  virtual void onFocusLost(WindowId /*window*/) {}
  // The text of an edit field changed (typed, pasted or set).
  virtual void onEditChanged(WindowId /*window*/) {}
  // A key the owner may take; true when it did (the field then ignores it).
  virtual bool onEditKey(WindowId /*window*/, EditKey /*key*/) { return false; }
  // A paste into the edit field is done.
  virtual void onEditPasted(WindowId /*window*/) {}
  // A button went down in the edit field.
  virtual void onEditMouseDown(WindowId /*window*/) {}
  // A link of a text window is dragged over the window (true: it may be dropped here), or dropped
  // on it (sendDrag sends the dragged link's drag onto a target).
  virtual bool acceptsLinkDrop(WindowId /*window*/) { return false; }
  virtual std::string linkDropTarget(WindowId /*window*/) { return {}; }
  // The window side destroyed the window on its own (the program ends): forget it.
  virtual void onWindowGone(WindowId /*window*/) {}
};

// The primitives (place, parent, showing, mouse, focus) are WindowPrimitives'; a new surface takes
// its parent's background colour.
class DialogWindows : public virtual WindowPrimitives {
 public:
  ~DialogWindows() override = default;

  // --- making and ending windows
  // A hidden plain surface, the child of parent (any window of the program). events may be null.
  virtual WindowId createSurface(WindowId /*parent*/, const EdgeRect& /*rect*/, DialogWindowEvents* /*events*/) {
    return 0;
  }
  // A shown native single-line edit field; numbersOnly takes digits only.
  virtual WindowId createEdit(WindowId /*parent*/, const EdgeRect& /*rect*/, bool /*numbersOnly*/,
                              DialogWindowEvents* /*events*/) {
    return 0;
  }

  // --- place and look
  // Moves every child of the window by (dx, dy) and repaints it (a scrolled view).
  virtual void scrollChildren(WindowId /*window*/, int /*dx*/, int /*dy*/) {}

  // --- edit fields
  virtual std::string text(WindowId /*window*/) const { return {}; }
  // Sets the text without telling the owner of a change.
  virtual void setText(WindowId /*window*/, const std::string& /*text*/) {}
  virtual void setEditFont(WindowId /*window*/, const skin::Font& /*font*/) {}
  virtual void setEditColors(WindowId /*window*/, ColorRef /*text*/, ColorRef /*background*/) {}
  // The longest text the user may type or paste; 0 for no limit.
  virtual void setMaxLength(WindowId /*window*/, int /*length*/) {}
  // The height of a line of text in that font.
  virtual int textHeight(const skin::Font& font) const { return font.size; }

  // --- pictures
  // Whether a picture asked for shows: false when the bytes are no picture of that format or are
  // refused (too large to hold), and the window keeps what it showed.
  using PictureShown = std::function<void(bool shown)>;
  // Shows the picture of the bytes scaled over the whole window. It is decoded away from the event
  // loop: done comes on a later turn of it (or at once, when nothing is decoded), and never once
  // the window has gone or has been given other bytes since.
  virtual void setPicture(WindowId /*window*/, std::shared_ptr<const std::string> /*bytes*/, PictureFormat /*format*/,
                          PictureShown done) {
    if (done) done(false);
  }
};

inline const Seam<DialogWindows>::Name kDialogWindowsSeam{"DialogWindows", "kestrane/app/wx/ProgramWindows.cpp"};

// The window side installed now (the built-in one, which has no windows, while none is).
inline DialogWindows& dialogWindows() { return Seam<DialogWindows>::get(); }

// Installs a window side for its lifetime; the one it replaced is back when it ends.
using DialogWindowsInstallation = Seam<DialogWindows>::Installation;

}  // namespace kestrane
