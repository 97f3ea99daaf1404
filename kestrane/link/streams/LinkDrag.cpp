/*
 * Follows one link press through its states: press() holds the mouse and stops the pump, move()
 * may turn the press into a drag, and release() ends it and then drops the link or carries out its
 * command. A second press or the source window's going also ends it through end(). Targets are
 * kept as plain pointers, so each must be removed before it is destroyed.
 */
#include "kestrane/link/streams/LinkDrag.h"

#include <cstdlib>

#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/link/streams/TextAreaWindows.h"
#include "kestrane/link/text/LinkData.h"

namespace kestrane {
namespace {

void dropsOff() {
  SkinForm* skin = skinForm();
  if (skin != nullptr && skin->dropHighlight() != "DropsOff") skin->setDropHighlight("DropsOff");
}

}  // namespace

void LinkDrag::addTarget(WindowId window, LinkDropTarget* target) {
  if (window != 0) targets_[window] = target;
}

void LinkDrag::removeTarget(WindowId window) { targets_.erase(window); }

LinkDropTarget* LinkDrag::targetAt(skin::Point screen, WindowId& window) const {
  window = textAreaWindows().windowAt(screen, [this](WindowId id) { return targets_.count(id) != 0; });
  auto it = targets_.find(window);
  return it == targets_.end() ? nullptr : it->second;
}

void LinkDrag::press(const std::shared_ptr<LinkData>& link, WindowId source, skin::Point screen) {
  // An unfinished press ends first, which restores the pump; otherwise its paused state would be
  // saved below as the one to return to.
  if (state_ != State::Idle) end();
  link_ = link;
  source_ = source;
  start_ = screen;
  pressed_ = true;
  over_ = 0;
  state_ = link->isDraggable() ? State::Pressed : State::PressedFixed;
  textAreaWindows().captureMouse(source);
  ServerInterface& server = ServerInterface::instance();
  pumpWasEnabled_ = server.isPumpEnabled();
  server.setPumpEnabled(false);
  if (SkinForm* skin = skinForm()) skin->setDropHighlight("DropsOff");
}

void LinkDrag::move(skin::Point screen) {
  if (state_ == State::Idle) return;
  // Either axis is enough: from (100, 100), a move to (102, 102) is still a press, one to (103,
  // 100) is far.
  const bool far = std::abs(screen.x - start_.x) >= kThreshold || std::abs(screen.y - start_.y) >= kThreshold;
  TextAreaWindows& areas = textAreaWindows();
  const WindowId area = source_;
  if (state_ == State::PressedFixed) {
    // Moved away, the press no longer counts as a click.
    if (far) pressed_ = false;
    if (!pressed_) areas.setCursor(area, WindowCursor::No);
    return;
  }
  if (state_ == State::Pressed && !far) return;
  state_ = State::Dragging;
  std::shared_ptr<LinkData> link = link_;
  areas.showDragImage(link->getText(), screen);
  WindowId window = 0;
  LinkDropTarget* target = targetAt(screen, window);
  // Old marks go only on a change of window, and before the new target is asked, so that they
  // cannot wipe what it shows.
  if (window != over_) {
    over_ = window;
    dropsOff();
    clearHoverLine();
  }
  const bool accepts = target != nullptr && target->linkDragOver(*link, screen);
  areas.setCursor(area, accepts ? WindowCursor::Arrow : WindowCursor::No);
}

void LinkDrag::release(skin::Point screen, bool drop) {
  if (state_ == State::Idle) return;
  const bool wasDragging = state_ == State::Dragging;
  const bool click = pressed_ && !wasDragging;
  std::shared_ptr<LinkData> link = link_;
  // Ending comes before the drop or command, so these run with the mouse released and the pump
  // restored; it clears link_, hence the copy above.
  end();
  if (!drop || !link) return;
  if (wasDragging) {
    WindowId window = 0;
    if (LinkDropTarget* target = targetAt(screen, window)) target->linkDropped(*link, screen);
  } else if (click) {
    link->buildLink(screen);
  }
}

void LinkDrag::end() {
  TextAreaWindows& areas = textAreaWindows();
  if (state_ == State::Dragging) areas.hideDragImage();
  state_ = State::Idle;
  dropsOff();
  clearHoverLine();
  if (source_ != 0) {
    areas.setCursor(source_, WindowCursor::Arrow);
    areas.releaseMouse(source_);
  }
  // Puts back the state found at the press, which may have been off.
  ServerInterface::instance().setPumpEnabled(pumpWasEnabled_);
  link_.reset();
  source_ = 0;
  over_ = 0;
}

void LinkDrag::windowGoing(WindowId window) {
  removeTarget(window);
  if (window != 0 && source_ == window && state_ != State::Idle) end();
}

}  // namespace kestrane
