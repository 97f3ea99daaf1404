/*
 * Turns pointer events and a clock supplied by the caller into at most one tip on screen.
 * pointerAt starts the wait, due tells when it ends, and tick, which the caller must call, puts
 * the tip up. clear forgets control and tip together.
 */
#include "kestrane/skin/ToolTips.h"

namespace kestrane::skin {

void ToolTipTracker::pointerAt(WindowId window, const Object* owner, std::string text, std::int64_t now) {
  if (owner == nullptr || text.empty()) {
    clear();
    return;
  }
  if (window == window_ && owner == owner_) {
    // Still on the same control: a tip up stays up; a changed text shows at once.
    if (shown_) shown_->text = text;
    text_ = std::move(text);
    return;
  }
  // Read before clear, which resets shown_.
  const bool browsing = shown_.has_value();
  clear();
  window_ = window;
  owner_ = owner;
  text_ = std::move(text);
  since_ = now;
  if (browsing) shown_ = Tip{window_, text_};
}

void ToolTipTracker::pointerLeft(WindowId window) {
  if (window == window_) clear();
}

void ToolTipTracker::dismiss() {
  shown_.reset();
  // owner_ stays set, so further moves on this control do not start a new wait.
  sentAway_ = owner_ != nullptr;
}

void ToolTipTracker::windowGone(WindowId window) { pointerLeft(window); }

void ToolTipTracker::tick(std::int64_t now) {
  if (const auto when = due(); when && now >= *when) shown_ = Tip{window_, text_};
}

std::optional<std::int64_t> ToolTipTracker::due() const {
  if (owner_ == nullptr || sentAway_ || shown_) return std::nullopt;
  return since_ + delay_;
}

void ToolTipTracker::clear() {
  window_ = 0;
  owner_ = nullptr;
  text_.clear();
  sentAway_ = false;
  shown_.reset();
}

}  // namespace kestrane::skin
