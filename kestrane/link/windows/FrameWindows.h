#pragma once
// What the frames, panels and groups need of the window side: making, placing, showing and
// re-hosting their windows, the cursor and the screen, and the few native controls of the windows
// panel. The wx side implements it (link/windows/wx); tests install a fake that keeps the windows
// as rectangles. Until one is installed, the built-in side has no windows: it makes none, and
// every query answers with nothing.
//
// Texts are the client's (Windows-1252). Coordinates: a window's rect is relative to its parent's client area, a
// top-level window's to the screen; windows draw no border of their own, so a window's client area starts at its rect's
// top-left corner.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kestrane/core/ui/EdgeRect.h"
#include "kestrane/core/ui/WindowPrimitives.h"
#include "kestrane/platform/Seam.h"
#include "kestrane/skin/Geometry.h"

namespace kestrane {

// Edges being dragged while a window is sized by the user (several for a corner).
enum SizingEdge : unsigned { kSizeLeft = 1, kSizeTop = 2, kSizeRight = 4, kSizeBottom = 8 };

// What a window of a frame, panel or group hears from the user. Every handler may end the owner
// (and with it the window): the window side touches nothing of its own after calling one.
class FrameWindowEvents {
 public:
  virtual ~FrameWindowEvents() = default;
  // A left press on the skin's caption (screen point). True when the owner took the press (it
  // then hears the moves and the release); false lets the skin have it.
  virtual bool onCaptionPress(skin::Point /*screen*/) { return false; }
  // A press and release on the caption that the owner did not take.
  virtual void onCaptionClick() {}
  virtual void onCaptionDoubleClick() {}
  // The pointer moved over the window, or anywhere while the window holds the mouse.
  virtual void onMouseMove(skin::Point /*screen*/) {}
  // The pointer left the frame or one of its windows (perhaps only for another of them).
  virtual void onMouseLeave() {}
  // The left button went up while the window held the mouse, or the window lost the mouse.
  virtual void onMouseRelease() {}
  // While the user drags an edge: the proposed window rectangle in screen coordinates, which the
  // owner may change.
  virtual void onSizing(unsigned /*edges*/, EdgeRect& /*screenRect*/) {}
  // The window's size changed other than by its owner (the user, the desktop).
  virtual void onSized(int /*width*/, int /*height*/) {}
  // The user finished moving or sizing the window.
  virtual void onSizeEnd() {}
  // The desktop maximized the top-level window or restored it, whoever asked for it (the owner,
  // the player through the window manager): it comes once the desktop has done so.
  virtual void onMaximizeChanged(bool /*maximized*/) {}
  // Which edges the user may drag now (none while a frame fills its area).
  virtual unsigned sizingEdges() const { return kSizeLeft | kSizeTop | kSizeRight | kSizeBottom; }
  virtual void onActivated() {}
  // A button went down inside a child window (1 left, 2 right, 4 middle).
  virtual void onChildPress(int /*button*/) {}
  virtual void onCloseRequest() {}
  virtual void onMiddleUp() {}
  // The wheel turned over the window (120 a notch, positive away from the user).
  virtual void onWheel(int /*delta*/) {}
  // A check box of the window was clicked (its new state), or a label was pressed.
  virtual void onCheckBox(int /*controlId*/, bool /*checked*/) {}
  virtual void onLabelPress(int /*controlId*/) {}
  // The window side destroyed the window on its own (the program ends): forget it.
  virtual void onWindowGone() {}
};

// The primitives (place, parent, showing, mouse, focus) are WindowPrimitives'; parent 0 makes a
// window top-level.
class FrameWindows : public virtual WindowPrimitives {
 public:
  enum class Kind {
    Plain,          // a skinned surface or a container
    FloatFrame,     // a floating frame: caption drag, sizing edges, activation
    PanelFrame,     // a panel frame: caption press and click, bottom sizing edge
    DropIndicator,  // holds a dragged panel's place
    DragImage,      // carries a dragged panel
    Group,          // a panel group: the wheel
  };

  ~FrameWindows() override = default;

  // --- the fixed windows
  virtual WindowId mainWindow() const { return 0; }
  // The window floating frames live in (the float area).
  virtual WindowId floatArea() const { return 0; }

  // --- making and ending windows
  // A hidden window; parent 0 makes it top-level (owned by the main window). events may be null.
  virtual WindowId createWindow(Kind /*kind*/, WindowId /*parent*/, const EdgeRect& /*rect*/,
                                FrameWindowEvents* /*events*/) {
    return 0;
  }
  virtual void setEvents(WindowId /*window*/, FrameWindowEvents* /*events*/) {}

  // --- place and look
  // Shows (without activating) or hides every child window of the window.
  virtual void showChildren(WindowId /*window*/, bool /*shown*/) {}
  // Top of its siblings, without activation.
  virtual void raise(WindowId /*window*/) {}
  // The windows of the float area, top first.
  virtual std::vector<WindowId> floatAreaChildren() const { return {}; }
  virtual void setTitle(WindowId /*window*/, const std::string& /*text*/) {}
  virtual void setSizingBorder(WindowId /*window*/, bool /*on*/) {}
  // A top-level window filling its screen's work area (the desktop's own maximize). The desktop
  // does it later: isMaximized tells the state it has done, and onMaximizeChanged comes then.
  virtual void setMaximized(WindowId /*window*/, bool /*on*/) {}
  virtual bool isMaximized(WindowId /*window*/) const { return false; }
  // Inverts the window for a moment and redraws it (to show the user where it is).
  virtual void flash(WindowId /*window*/) {}
  // Paints the window now rather than at the next turn of the event loop.
  virtual void repaintNow(WindowId /*window*/) {}

  // --- the mouse and the keyboard focus
  // Whether any window of the program holds the mouse.
  virtual bool mouseCaptured() const { return false; }
  // The innermost window of this side that holds the topmost window under the cursor (a frame
  // for the frame's content); 0 when the cursor is over no window of the program. One question to
  // the window system, whatever the number of windows.
  virtual WindowId windowUnderCursor() const { return 0; }
  // The desktop's work area, in screen coordinates.
  virtual EdgeRect desktopRect() const { return {}; }

  // --- native controls (the windows panel's rows)
  virtual void createCheckBox(WindowId /*parent*/, int /*controlId*/, const EdgeRect& /*rect*/) {}
  virtual void createLabel(WindowId /*parent*/, int /*controlId*/, const EdgeRect& /*rect*/,
                           const std::string& /*text*/) {}
  virtual void destroyControl(WindowId /*parent*/, int /*controlId*/) {}
  virtual void setControlText(WindowId /*parent*/, int /*controlId*/, const std::string& /*text*/) {}
  virtual void setChecked(WindowId /*parent*/, int /*controlId*/, bool /*checked*/) {}
  virtual bool isChecked(WindowId /*parent*/, int /*controlId*/) const { return false; }
  virtual void setControlEnabled(WindowId /*parent*/, int /*controlId*/, bool /*enabled*/) {}
  // What the control does, shown while the pointer rests on it.
  virtual void setControlToolTip(WindowId /*parent*/, int /*controlId*/, const std::string& /*text*/) {}
  virtual void moveControl(WindowId /*parent*/, int /*controlId*/, const EdgeRect& /*rect*/) {}
};

inline const Seam<FrameWindows>::Name kFrameWindowsSeam{"FrameWindows", "kestrane/app/wx/ProgramWindows.cpp"};

// The window side installed now (the built-in one, which has no windows, while none is).
inline FrameWindows& frameWindows() { return Seam<FrameWindows>::get(); }

// Installs a window side for its lifetime; the one it replaced is back when it ends.
using FrameWindowsInstallation = Seam<FrameWindows>::Installation;

}  // namespace kestrane
