#pragma once
// What the pointer does to frames, free of windows. A press on a frame's sizing edge starts a
// sizing, a press on a panel's caption a click that becomes the owner's drag once the pointer
// moves far enough, a press on a floating frame's caption goes to its owner, who may hold the
// mouse for a drag of its own; while one of them runs, every move and the release belong to it.
// Outside them the pointer shows the edge under it (also over a frame's content where that reaches
// into the sizing border), and presses, double clicks, the middle button and the wheel reach the
// owners of the windows they hit.
//
// The window side translates its mouse events into PointerEvents, says which of its windows an
// event hit, holds the mouse while a gesture runs and shows the pointer shapes asked for
// (GestureSide); the rest goes through FrameWindows.
#include <functional>
#include <optional>

#include "kestrane/core/ui/EdgeRect.h"
#include "kestrane/core/ui/WindowPrimitives.h"
#include "kestrane/link/windows/FrameWindows.h"
#include "kestrane/skin/Geometry.h"

namespace kestrane {

// One mouse event of the window side.
struct PointerEvent {
  enum class Type { Move, Down, Up, DoubleClick, Wheel };
  Type type = Type::Move;
  int button = 1;  // 1 left, 2 right, 4 middle
  skin::Point at;  // where it happened, in the window the event went to
  int wheel = 0;   // 120 a notch, positive away from the user
  // The same point on the screen. Asked only where a decision needs it: every motion over the
  // program passes here, and the window system may take a round trip to answer.
  std::function<skin::Point()> screen;
};

// The windows of the side an event hit.
struct PointerTarget {
  // The innermost window of the side at or around the window the event went to.
  WindowId surface = 0;
  // Whether the event went to surface itself (not to a child of its own).
  bool inside = false;
  // Presses and moves: the nearest floating or panel frame at or around the window the event went
  // to.
  WindowId frame = 0;
  // Moves: the window the event went to, and where it happened in the frame's coordinates.
  WindowId window = 0;
  skin::Point inFrame;
};

// What gestures need of the window side beyond FrameWindows.
class GestureSide {
 public:
  struct Window {
    FrameWindows::Kind kind = FrameWindows::Kind::Plain;
    FrameWindowEvents* events = nullptr;
    bool sizingBorder = false;
  };
  virtual ~GestureSide() = default;
  // Nothing for a window that is not one of the side's.
  virtual std::optional<Window> window(WindowId window) const = 0;
  // Whether p (in the window) lies on its skin's caption.
  virtual bool onCaption(WindowId window, skin::Point p) const = 0;
  // Every mouse event goes to the gesture while it is held, whichever window it happens over.
  virtual void holdMouse(bool hold) = 0;
  // The arrow, or a double arrow across the edges being sized.
  virtual void showPointer(WindowId window, WindowCursor shape) = 0;
};

class FrameGesture {
 public:
  // Pixels of a window's border that size it.
  static constexpr int kSizingBorder = 4;
  // A press on a panel's caption becomes a drag after this many pixels.
  static constexpr int kDragThreshold = 3;
  // The narrowest a frame is sized by the user.
  static constexpr int kMinimumTrackingWidth = 100;

  // Floating and panel frames: the windows that size and drag.
  static bool isFrame(FrameWindows::Kind kind) {
    return kind == FrameWindows::Kind::FloatFrame || kind == FrameWindows::Kind::PanelFrame;
  }
  // The sizing edges (SizingEdge) at p in a window of that size, of those allowed.
  static unsigned edgesAt(skin::Size size, skin::Point p, unsigned allowed);
  static WindowCursor shapeFor(unsigned edges);
  // rect with those edges moved by (dx, dy), keeping the narrowest width and a pixel of height.
  static EdgeRect sized(EdgeRect rect, unsigned edges, int dx, int dy);

  FrameGesture(FrameWindows& windows, GestureSide& side) : windows_(windows), side_(side) {}
  FrameGesture(const FrameGesture&) = delete;
  FrameGesture& operator=(const FrameGesture&) = delete;

  bool running() const { return kind_ != Kind::None; }
  // The owner of the window takes the mouse, or lets it go (FrameWindows::captureMouse and
  // releaseMouse).
  void own(WindowId window);
  void release(WindowId window);
  // The gesture ends and the mouse goes back.
  void end();
  // A gesture of the window ends with it.
  void windowGone(WindowId window);
  // The side lost the mouse: the gesture ends as its release would have ended it.
  void lost();

  // An event outside a gesture; true when it was taken (nothing else should see it).
  bool pointer(const PointerEvent& event, const PointerTarget& target);
  // An event while a gesture runs: always the gesture's.
  void during(const PointerEvent& event);
  // The pointer came into a window (outside a gesture): it shows the sizing of the frame around
  // where a press there would size it.
  void entered(const PointerTarget& target) { showGrip(target); }

 private:
  enum class Kind { None, Owner, Sizing, CaptionPress };

  unsigned edgesOf(WindowId window, skin::Point p) const;
  // A move over what a frame holds: where it lies on the frame's sizing border, the pointer shows
  // the sizing there too (a press there sizes the frame); true then.
  bool showGrip(const PointerTarget& target);
  bool press(const PointerEvent& event, const PointerTarget& target);
  bool pressOnCaption(const PointerEvent& event, WindowId frame, const GestureSide::Window& w);
  void startSizing(WindowId frame, const GestureSide::Window& w, skin::Point inFrame, skin::Point screen);
  void begin(Kind kind, WindowId window, skin::Point screen);
  void clear();
  void size(WindowId window, FrameWindowEvents& events, skin::Point screen);
  void captionMove(FrameWindowEvents& events, skin::Point screen);

  FrameWindows& windows_;
  GestureSide& side_;
  Kind kind_ = Kind::None;
  WindowId window_ = 0;
  skin::Point start_;  // where the press was, on the screen
  unsigned edges_ = 0;
  EdgeRect startRect_;  // the sized window's screen rect at the press
  // A window inside a frame that shows the sizing pointer, until the pointer leaves the border.
  WindowId grip_ = 0;
};

}  // namespace kestrane
