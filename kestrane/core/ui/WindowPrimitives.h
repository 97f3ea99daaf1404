#pragma once
// What every window side of the client answers for any of its windows: place, parent, showing,
// repaint, cursor, background, the mouse, the keyboard focus and the screen. The frames', the
// dialogs' and the text areas' window sides each add what is theirs to this (making their
// windows, their controls, their events); the wx side implements it once (core/ui/wx), tests fake
// it once (tests/support/kestrane/core/ui). Until a side is installed, every query answers with
// nothing and every request does nothing.
//
// A window's rect is relative to its parent's client area (a top-level window's to the screen);
// windows draw no border of their own, so a window's client area is its whole rect.
#include "kestrane/core/ui/ColorRef.h"
#include "kestrane/core/ui/EdgeRect.h"
#include "kestrane/skin/Geometry.h"
#include "kestrane/skin/WindowSystem.h"

namespace kestrane {

using WindowId = skin::WindowId;

// The cursor the pointer shows over a window. Default: whatever the window's parents show.
enum class WindowCursor {
  Default,
  Arrow,
  Hand,
  No,
  SizeNorthSouth,
  SizeWestEast,
  SizeNorthWestSouthEast,
  SizeNorthEastSouthWest,
  // Four arrows round a dot: a surface that can be dragged, and one being dragged.
  Draggable,
  Dragging,
};

// A side's windows share it virtually, so that an implementation of these (the wx one, the fake)
// serves a side's own interface as well.
class WindowPrimitives {
 public:
  virtual ~WindowPrimitives() = default;

  // --- ending and re-hosting
  // Destroys the window and its children; safe from inside the window's own events.
  virtual void destroyWindow(WindowId /*window*/) {}
  virtual void setParent(WindowId /*window*/, WindowId /*parent*/) {}
  virtual WindowId parentOf(WindowId /*window*/) const { return 0; }

  // --- place and look
  virtual EdgeRect rect(WindowId /*window*/) const { return {}; }
  // Moves and sizes without activating the window or changing its z-order.
  virtual void setRect(WindowId /*window*/, const EdgeRect& /*rect*/) {}
  virtual EdgeRect screenRect(WindowId /*window*/) const { return {}; }
  virtual skin::Point clientToScreen(WindowId /*window*/, skin::Point p) const { return p; }
  virtual skin::Point screenToClient(WindowId /*window*/, skin::Point p) const { return p; }
  // Shows without activating, or hides.
  virtual void show(WindowId /*window*/, bool /*shown*/) {}
  // The window's own flag (its parents may still hide it).
  virtual bool isShown(WindowId /*window*/) const { return false; }
  // Bottom of its siblings, without activation.
  virtual void lower(WindowId /*window*/) {}
  // Repaints the whole window at the next turn of the event loop.
  virtual void refresh(WindowId /*window*/) {}
  virtual void setCursor(WindowId /*window*/, WindowCursor /*cursor*/) {}
  // What shows where nothing is drawn.
  virtual void setBackgroundColor(WindowId /*window*/, ColorRef /*color*/) {}

  // --- the mouse, the keyboard focus and the screen
  virtual void captureMouse(WindowId /*window*/) {}
  virtual void releaseMouse(WindowId /*window*/) {}
  virtual bool hasCapture(WindowId /*window*/) const { return false; }
  virtual skin::Point cursorPosition() const { return {}; }
  virtual void setCursorPosition(skin::Point /*screen*/) {}
  virtual skin::Size screenSize() const { return {}; }
  virtual void setFocus(WindowId /*window*/) {}
  // The window that has the keyboard focus; 0 when none of the program's has it.
  virtual WindowId focusWindow() const { return 0; }
  // Whether the keyboard focus lies in the window or one of its children.
  virtual bool focusInside(WindowId /*window*/) const { return false; }
};

}  // namespace kestrane
