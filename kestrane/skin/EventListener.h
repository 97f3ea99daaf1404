#pragma once

#include "kestrane/skin/ScrollBarLayout.h"

namespace kestrane::skin {

class Object;

// Mouse buttons as events carry them.
namespace button {
inline constexpr int kLeft = 1, kRight = 2, kMiddle = 4;
}

// How a scroll bar asks its owner to move (the owner sets the new position).
enum class ScrollCode { LineUp, LineDown, PageUp, PageDown, ThumbTrack, ThumbPosition, EndScroll };

// Receives the events of the innermost object under the pointer; x and y are coordinates in the
// bound window.
class EventListener {
 public:
  virtual ~EventListener() = default;
  virtual void onClick(Object& object) = 0;
  virtual void onDoubleClick(Object& object) = 0;
  virtual void onMouseDown(Object& object, int button, int x, int y) = 0;
  virtual void onMouseUp(Object& object, int button, int x, int y) = 0;
  // The pointer moved while the button pressed on the object is held (the window holds the
  // mouse): the object under the pointer may be another.
  virtual void onPressedMove(Object& /*pressed*/, int /*x*/, int /*y*/) {}
  // The window lost the mouse while a button pressed on the object was held: no release and no
  // click follow.
  virtual void onPressLost(Object& /*pressed*/) {}
  // A scroll bar's arrow, track or thumb was worked; trackPosition for the thumb codes.
  virtual void onScroll(Object& /*scrollBar*/, ScrollCode /*code*/, int /*trackPosition*/) {}
};

}  // namespace kestrane::skin
