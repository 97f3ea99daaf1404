/*
 * Runs one pointer gesture at a time as a small state machine. While none runs, events go to
 * pointer(), which may begin one; while one runs they go to during(), and the caller chooses
 * between them by running(). The mouse is held from own() or begin() until end(), while lost()
 * clears the state without letting go. Owners may start or end gestures from inside a handler, so
 * state is copied or cleared before such calls and kind_ is looked at again after them.
 */
#include "kestrane/link/windows/FrameGesture.h"

#include <algorithm>
#include <cstdlib>

namespace kestrane {

unsigned FrameGesture::edgesAt(skin::Size size, skin::Point p, unsigned allowed) {
  unsigned edges = 0;
  // In a window 100 wide, x 0 to 3 is the left edge and 96 to 99 the right. Near a corner two bits
  // are set.
  if (p.x < kSizingBorder) edges |= kSizeLeft;
  if (p.x >= size.width - kSizingBorder) edges |= kSizeRight;
  if (p.y < kSizingBorder) edges |= kSizeTop;
  if (p.y >= size.height - kSizingBorder) edges |= kSizeBottom;
  return edges & allowed;
}

WindowCursor FrameGesture::shapeFor(unsigned edges) {
  const auto all = [edges](unsigned wanted) { return (edges & wanted) == wanted; };
  // Corners are tested before single edges, since a corner's bits would also satisfy those tests.
  if (all(kSizeLeft | kSizeTop) || all(kSizeRight | kSizeBottom)) return WindowCursor::SizeNorthWestSouthEast;
  if (all(kSizeRight | kSizeTop) || all(kSizeLeft | kSizeBottom)) return WindowCursor::SizeNorthEastSouthWest;
  if (edges & (kSizeLeft | kSizeRight)) return WindowCursor::SizeWestEast;
  if (edges & (kSizeTop | kSizeBottom)) return WindowCursor::SizeNorthSouth;
  return WindowCursor::Arrow;
}

EdgeRect FrameGesture::sized(EdgeRect rect, unsigned edges, int dx, int dy) {
  // The dragged edge stops short of the opposite one, which stays where it is: with left 100,
  // right 300 and dx 150, left becomes 200, not 250. A rect already narrower than the minimum is
  // widened even by a zero move.
  if (edges & kSizeLeft) rect.left = std::min(rect.left + dx, rect.right - kMinimumTrackingWidth);
  if (edges & kSizeRight) rect.right = std::max(rect.right + dx, rect.left + kMinimumTrackingWidth);
  if (edges & kSizeTop) rect.top = std::min(rect.top + dy, rect.bottom - 1);
  if (edges & kSizeBottom) rect.bottom = std::max(rect.bottom + dy, rect.top + 1);
  return rect;
}

void FrameGesture::own(WindowId window) {
  kind_ = Kind::Owner;
  window_ = window;
  side_.holdMouse(true);
}

void FrameGesture::release(WindowId window) {
  // A release from a window that is not the present owner, or during a sizing or caption press,
  // changes nothing.
  if (kind_ == Kind::Owner && window_ == window) end();
}

void FrameGesture::end() {
  // Cleared before the mouse is let go, so that a lost() arriving from that call finds no gesture
  // and notifies no owner.
  clear();
  side_.holdMouse(false);
}

void FrameGesture::windowGone(WindowId window) {
  if (grip_ == window) grip_ = 0;
  if (window_ == window) end();
}

void FrameGesture::lost() {
  // Kind and events are taken before clear() wipes them, and the handlers run after it, so a
  // gesture they start is not wiped. A caption press ends here without counting as a click.
  const Kind kind = kind_;
  const std::optional<GestureSide::Window> window = side_.window(window_);
  FrameWindowEvents* events = window ? window->events : nullptr;
  // The mouse is gone already: nothing to let go.
  clear();
  if (events != nullptr && kind == Kind::Owner) events->onMouseRelease();
  if (events != nullptr && kind == Kind::Sizing) events->onSizeEnd();
}

void FrameGesture::clear() {
  kind_ = Kind::None;
  window_ = 0;
  edges_ = 0;
}

void FrameGesture::begin(Kind kind, WindowId window, skin::Point screen) {
  kind_ = kind;
  window_ = window;
  start_ = screen;
  side_.holdMouse(true);
}

unsigned FrameGesture::edgesOf(WindowId window, skin::Point p) const {
  const std::optional<GestureSide::Window> w = side_.window(window);
  // The owner is asked for its edges at each call, so the answer follows its present state;
  // without an owner or a sizing border no edge sizes.
  if (!w || !w->sizingBorder || w->events == nullptr) return 0;
  const EdgeRect rect = windows_.rect(window);
  return edgesAt({rect.width(), rect.height()}, p, w->events->sizingEdges());
}

bool FrameGesture::pointer(const PointerEvent& event, const PointerTarget& target) {
  const std::optional<GestureSide::Window> surface = side_.window(target.surface);
  if (!surface) return false;
  FrameWindowEvents* events = surface->events;
  switch (event.type) {
    case PointerEvent::Type::Down:
      return press(event, target);
    case PointerEvent::Type::DoubleClick:
      if (!target.inside || surface->kind != FrameWindows::Kind::FloatFrame || events == nullptr) return false;
      if (!side_.onCaption(target.surface, event.at)) return false;
      events->onCaptionDoubleClick();
      return true;
    case PointerEvent::Type::Up:
      if (event.button == 4 && target.inside && events != nullptr) events->onMiddleUp();
      return false;
    case PointerEvent::Type::Wheel:
      // Over a frame's own surface the wheel is not taken, so it stays available to others.
      if (events == nullptr || isFrame(surface->kind)) return false;
      events->onWheel(event.wheel);
      return true;
    case PointerEvent::Type::Move: {
      // Comes before the check of events, because content without an owner must still show the
      // frame's sizing pointer.
      const bool onGrip = showGrip(target);
      if (events == nullptr) return onGrip;
      if (target.inside) side_.showPointer(target.surface, shapeFor(edgesOf(target.surface, event.at)));
      if (surface->kind == FrameWindows::Kind::FloatFrame) events->onMouseMove(event.screen());
      return onGrip;
    }
  }
  return false;
}

bool FrameGesture::showGrip(const PointerTarget& target) {
  // The frame's own window shows its edges itself (above).
  const bool content = target.frame != 0 && target.window != 0 && target.window != target.frame;
  const unsigned edges = content ? edgesOf(target.frame, target.inFrame) : 0;
  if (edges != 0) {
    // Taken from the content, which would show a pointer of its own.
    side_.showPointer(target.window, shapeFor(edges));
    // Remembered so that the first move off the border sets the arrow once; later moves leave the
    // content's own pointer alone.
    grip_ = target.window;
    return true;
  }
  // Off the border: the arrow again, until the content shows a pointer of its own.
  if (grip_ != 0 && grip_ == target.window) side_.showPointer(grip_, WindowCursor::Arrow);
  if (grip_ == target.window) grip_ = 0;
  return false;
}

// The frame's border sizes it, also where its content reaches into the border; its caption drags
// it; elsewhere the press activates it.
bool FrameGesture::press(const PointerEvent& event, const PointerTarget& target) {
  const std::optional<GestureSide::Window> frame = side_.window(target.frame);
  if (!frame) return false;
  const bool left = event.button == 1;
  // The press may have gone to a child window, so its place in the frame is worked out from the
  // screen point.
  const skin::Point inFrame = windows_.screenToClient(target.frame, event.screen());
  if (left && edgesOf(target.frame, inFrame) != 0) {
    startSizing(target.frame, *frame, inFrame, event.screen());
    return true;
  }
  if (!target.inside || target.surface != target.frame) {
    // The owner is told, but the press is not taken, so the content still gets it.
    if (frame->events != nullptr) frame->events->onChildPress(event.button);
    return false;
  }
  if (left && pressOnCaption(event, target.frame, *frame)) return true;
  // The owner may have declined the press, and changed its windows doing so.
  const std::optional<GestureSide::Window> now = side_.window(target.frame);
  if (now && now->kind == FrameWindows::Kind::FloatFrame && now->events != nullptr) now->events->onActivated();
  return false;
}

bool FrameGesture::pressOnCaption(const PointerEvent& event, WindowId frame, const GestureSide::Window& w) {
  if (!side_.onCaption(frame, event.at) || w.events == nullptr) return false;
  if (w.kind == FrameWindows::Kind::PanelFrame) {
    // A click or the start of a drag: the first few pixels of movement tell.
    begin(Kind::CaptionPress, frame, event.screen());
    return true;
  }
  // No gesture begins here: an owner that wants the drag takes the mouse itself, which arrives
  // through own().
  return w.events->onCaptionPress(event.screen());
}

void FrameGesture::startSizing(WindowId frame, const GestureSide::Window& w, skin::Point inFrame, skin::Point screen) {
  if (w.kind == FrameWindows::Kind::FloatFrame && w.events != nullptr) w.events->onActivated();
  // begin() comes after the activation, which may change windows or gestures; the edges and the
  // rectangle are then read afresh.
  begin(Kind::Sizing, frame, screen);
  edges_ = edgesOf(frame, inFrame);
  startRect_ = windows_.screenRect(frame);
}

void FrameGesture::during(const PointerEvent& event) {
  const std::optional<GestureSide::Window> w = side_.window(window_);
  FrameWindowEvents* events = w ? w->events : nullptr;
  if (events == nullptr) {
    end();
    return;
  }
  const bool move = event.type == PointerEvent::Type::Move;
  const bool leftUp = event.type == PointerEvent::Type::Up && event.button == 1;
  // Kept because a handler may end this gesture or start one for another window, which must not be
  // ended here.
  const WindowId window = window_;
  switch (kind_) {
    case Kind::Owner:
      if (move) {
        events->onMouseMove(event.screen());
      } else if (leftUp) {
        events->onMouseRelease();
        // An owner that kept the mouse lets it go with the button.
        if (kind_ == Kind::Owner && window_ == window) end();
      }
      break;
    case Kind::Sizing:
      if (move) {
        size(window, *events, event.screen());
      } else if (leftUp) {
        // The gesture ends before the owner hears of it, so the handler finds the mouse free and
        // may start another.
        end();
        events->onSizeEnd();
      }
      break;
    case Kind::CaptionPress:
      if (move) {
        captionMove(*events, event.screen());
      } else if (leftUp) {
        end();
        events->onCaptionClick();
      }
      break;
    case Kind::None:
      break;
  }
}

void FrameGesture::size(WindowId window, FrameWindowEvents& events, skin::Point screen) {
  // Always reckoned from the rectangle at the press, so limits and snapping do not add up: moves
  // to 10 and then 25 pixels from the start give 25, not 35.
  EdgeRect rect = sized(startRect_, edges_, screen.x - start_.x, screen.y - start_.y);
  events.onSizing(edges_, rect);
  // The window's rect is in its parent's coordinates (the screen's for a top-level one).
  const skin::Point origin = windows_.clientToScreen(windows_.parentOf(window), {0, 0});
  // Read before setRect so that onSized comes just for a real change of size, not for each move.
  const EdgeRect before = windows_.rect(window);
  windows_.setRect(window, {rect.left - origin.x, rect.top - origin.y, rect.right - origin.x, rect.bottom - origin.y});
  if (before.width() != rect.width() || before.height() != rect.height()) events.onSized(rect.width(), rect.height());
}

void FrameGesture::captionMove(FrameWindowEvents& events, skin::Point screen) {
  // Up to 3 pixels on both axes it is still a click; 4 on either starts the drag.
  if (std::abs(screen.x - start_.x) <= kDragThreshold && std::abs(screen.y - start_.y) <= kDragThreshold) return;
  // The owner's drag takes over the mouse from here (or the press ends, if it declines).
  kind_ = Kind::None;
  // The owner gets the point of the press, not the present one, so its grab offset is right; the
  // move that follows brings the frame up to the cursor.
  if (events.onCaptionPress(start_) && kind_ == Kind::Owner) {
    events.onMouseMove(screen);
  } else if (kind_ == Kind::None) {
    end();
  }
}

}  // namespace kestrane
