// Auto-hide: an unattended floating frame collapses to its caption and opens again when the
// cursor rests on it, in five steps each way, on a 15 ms timer.
#include <algorithm>
#include <exception>
#include <string>

#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/link/windows/ContentWindow.h"
#include "kestrane/link/windows/FloatFrame.h"
#include "kestrane/link/windows/FloatFrameState.h"
#include "kestrane/link/windows/WindowsHooks.h"
#include "kestrane/platform/Services.h"

namespace kestrane {

void FloatFrame::startTimer() {
  stopTimer();
  timer_ = platform::Services::instance().timers().startTimer(kAutoHidePeriod, [this] {
    // Nothing may leave a timer callback.
    try {
      autoHideTick();
    } catch (const std::exception& e) {
      debugMessage(std::string("auto-hide failed: ") + e.what(), true);
    }
  });
}

void FloatFrame::stopTimer() {
  if (timer_ == 0) return;
  platform::Services::instance().timers().stopTimer(timer_);
  timer_ = 0;
}

void FloatFrame::wakeAutoHide() {
  if (hoverCount_ != 0) return;
  hoverCount_ = 1;
  startTimer();
}

void FloatFrame::autoHideTick() {
  ContentWindow* content = window();
  if (hwnd_ == 0 || content == nullptr || destroying_) return;
  FrameWindows& windows = frameWindows();
  const bool inside = windows.cursorOver(hwnd_);

  const bool wanted = autoHideButton_ != nullptr && autoHideButton_->isChecked();
  if (wanted != autoHide_) {
    autoHide_ = wanted;
    windowsHooks().focusCommandInput();
    WindowSettingsEdit edit(*content);
    if (wanted)
      edit.set("autohide", "t");
    else
      edit.remove("autohide");
  }

  if (autoHide_ && !isStoryFrame()) {
    if (!inside) {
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
  int height = height_;
  if (expanded_) {
    height = std::min(height_ + step, fullHeight_);
  } else {
    height = std::max(height_ - step, titleHeight_);
    if (height == titleHeight_ && hoverCount_ == 0) stopTimer();
  }
  if (height == height_) return;
  height_ = height;
  const EdgeRect at = windows.rect(hwnd_);
  ResizeGuard guard;
  windows.setRect(hwnd_, {at.left, at.top, at.left + width_, at.top + height_});
}

}  // namespace kestrane
