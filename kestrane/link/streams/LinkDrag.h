#pragma once
// A link pressed in a window (a text area, or the main window over a hand's held item): a click
// carries out its command; a link without a web address can be dragged (its text follows the
// pointer in a small window) and dropped on another link or on a window that takes drops.
// Pumping of the server connection pauses from the press to the release, so that no server text
// moves the windows meanwhile.
#include <map>
#include <memory>
#include <string>

#include "kestrane/link/windows/FrameWindows.h"
#include "kestrane/platform/Singleton.h"
#include "kestrane/skin/Geometry.h"

namespace kestrane {

class LinkData;

// A window that a dragged link may be dropped on.
class LinkDropTarget {
 public:
  virtual ~LinkDropTarget() = default;
  // The dragged link is over the window at a screen point: true when a drop would be taken (the
  // window may show so, e.g. by selecting the link under the point).
  virtual bool linkDragOver(LinkData& dragged, skin::Point screen) = 0;
  virtual void linkDropped(LinkData& dragged, skin::Point screen) = 0;
};

// The one link press or drag of the client, made on first use.
class LinkDrag : public Singleton<LinkDrag> {
 public:
  // Pixels the pointer moves before a press becomes a drag.
  static constexpr int kThreshold = 3;

  static LinkDrag& instance() { return obtain(); }

  // Windows that take drops, by their window.
  void addTarget(WindowId window, LinkDropTarget* target);
  void removeTarget(WindowId window);

  // The left button went down on the link in source (screen point). The source holds the mouse
  // until the release and shows the drag's cursor; it reports the pointer with move and release.
  void press(const std::shared_ptr<LinkData>& link, WindowId source, skin::Point screen);
  void move(skin::Point screen);
  // The button went up (drop true) or the press was cancelled.
  void release(skin::Point screen, bool drop);
  bool active() const { return state_ != State::Idle; }
  bool dragging() const { return state_ == State::Dragging; }
  // Whether the press or drag began in source.
  bool pressedIn(WindowId source) const { return active() && source_ == source; }
  // The window goes: a press in it ends, and it takes no drops.
  void windowGoing(WindowId window);

 private:
  friend class Singleton<LinkDrag>;
  LinkDrag() = default;
  enum class State { Idle, Pressed, Dragging, PressedFixed };
  LinkDropTarget* targetAt(skin::Point screen, WindowId& window) const;
  void end();

  State state_ = State::Idle;
  bool pressed_ = false;
  std::shared_ptr<LinkData> link_;
  WindowId source_ = 0;
  skin::Point start_;
  WindowId over_ = 0;
  bool pumpWasEnabled_ = false;
  std::map<WindowId, LinkDropTarget*> targets_;
};

}  // namespace kestrane
