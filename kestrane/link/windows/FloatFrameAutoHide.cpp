// Auto-hide: an unattended floating frame collapses to its caption and opens again when the
// cursor rests on it, in five steps each way, on a 15 ms timer. One timer serves every frame and
// ticks only the frames that have something to do: a frame rests once it is fully open with
// auto-hide off, fully open under the pointer, or fully collapsed with its hover count run down,
// and what could change that (the pointer moving over it or leaving it, its Auto-Hide button or
// menu entry, the story window maximized) wakes it.
#include <algorithm>

#include "kestrane/core/messages/EntryPoint.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/link/windows/ContentWindow.h"
#include "kestrane/link/windows/FloatFrame.h"
#include "kestrane/link/windows/FloatFrameState.h"
#include "kestrane/link/windows/WindowsHooks.h"
#include "kestrane/platform/Services.h"

namespace kestrane {

// Which window lies under the pointer, asked of the window system once a tick, and only when a
// frame wants to know.
class PointerProbe {
 public:
  bool over(WindowId frame) {
    if (!asked_) {
      under_ = frameWindows().windowUnderCursor();
      asked_ = true;
    }
    FrameWindows& windows = frameWindows();
    for (WindowId w = under_; w != 0; w = windows.parentOf(w)) {
      if (w == frame) return true;
    }
    return false;
  }

 private:
  bool asked_ = false;
  WindowId under_ = 0;
};

void FloatFrame::wake() {
  auto& s = floatFrameState();
  if (!awake_) {
    awake_ = true;
    s.awake.push_back(this);
  }
  if (s.autoHideTimer != 0) return;
  s.autoHideTimer = platform::Services::instance().timers().startTimer(kAutoHidePeriod, [] { tickAwake(); });
}

void FloatFrame::rest() {
  if (!awake_) return;
  awake_ = false;
  auto& s = floatFrameState();
  auto it = std::find(s.awake.begin(), s.awake.end(), this);
  if (it == s.awake.end()) return;
  if (s.ticking) {
    *it = nullptr;  // the tick goes over the list now
    return;
  }
  s.awake.erase(it);
  if (s.awake.empty() && s.autoHideTimer != 0) {
    platform::Services::instance().timers().stopTimer(s.autoHideTimer);
    s.autoHideTimer = 0;
  }
}

void FloatFrame::tickAwake() {
  auto& s = floatFrameState();
  PointerProbe pointer;
  // Frames woken during the tick take their first step at the next one.
  const std::size_t count = s.awake.size();
  s.ticking = true;
  for (std::size_t i = 0; i < count; ++i) {
    FloatFrame* frame = s.awake[i];
    if (frame == nullptr) continue;
    // One frame's failure leaves the others their tick.
    atEntryPoint("auto-hide", [&] { frame->autoHideTick(pointer); });
  }
  s.ticking = false;
  std::erase(s.awake, nullptr);
  if (s.awake.empty() && s.autoHideTimer != 0) {
    platform::Services::instance().timers().stopTimer(s.autoHideTimer);
    s.autoHideTimer = 0;
  }
}

// A frame open under the pointer rests until the pointer leaves it: ticking it to see the pointer
// go would wake the whole program's event loop every period.
void FloatFrame::onMouseLeave() {
  if (autoHide_ && !isStoryFrame()) wake();
}

void FloatFrame::wakeAutoHide() {
  if (hoverCount_ != 0) return;
  hoverCount_ = 1;
  wake();
}

bool FloatFrame::atRest() const {
  if (autoHide_ && !isStoryFrame()) return !expanded_ && height_ == titleHeight_ && hoverCount_ == 0;
  return expanded_ && height_ == fullHeight_;
}

void FloatFrame::autoHideTick(PointerProbe& pointer) {
  ContentWindow* content = window();
  if (hwnd_ == 0 || content == nullptr || destroying_) {
    rest();
    return;
  }
  FrameWindows& windows = frameWindows();

  const bool wanted = autoHideButton_ != nullptr && autoHideButton_->isChecked();
  if (wanted != autoHide_) {
    autoHide_ = wanted;
    commandInputHooks().focusCommandInput();
    WindowSettingsEdit edit(*content);
    if (wanted)
      edit.set("autohide", "t");
    else
      edit.remove("autohide");
  }

  if (autoHide_ && !isStoryFrame()) {
    if (!pointer.over(hwnd_)) {
      if (hoverCount_ > 0) {
        --hoverCount_;
      } else if (expanded_) {
        expanded_ = false;
        if (form_ != nullptr) form_->setState("FrameCollapse");
      }
    } else if (hoverCount_ < kHoverTop && ++hoverCount_ == kHoverExpand) {
      hoverCount_ = kHoverTop;
      if (!expanded_) {
        expanded_ = true;
        if (form_ != nullptr) form_->setState("FrameExpand");
      }
      windows.raise(hwnd_);
    }
  } else {
    hoverCount_ = kHoverTop;
    if (!expanded_) {
      expanded_ = true;
      if (form_ != nullptr) form_->setState("FrameExpand");
    }
  }

  const int step = fullHeight_ / 5;
  const int height = expanded_ ? std::min(height_ + step, fullHeight_) : std::max(height_ - step, titleHeight_);
  if (height != height_) {
    height_ = height;
    const EdgeRect at = windows.rect(hwnd_);
    ResizeGuard guard;
    windows.setRect(hwnd_, {at.left, at.top, at.left + width_, at.top + height_});
  }
  const bool openUnderPointer = autoHide_ && !isStoryFrame() && expanded_ && height_ == fullHeight_ &&
                                hoverCount_ == kHoverTop && pointer.over(hwnd_);
  if (atRest() || openUnderPointer) rest();
}

}  // namespace kestrane
