// The float area and what applies to every floating frame at once.
#include <algorithm>
#include <string>
#include <vector>

#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/link/windows/ContentWindow.h"
#include "kestrane/link/windows/FloatFrame.h"
#include "kestrane/link/windows/FloatFrameState.h"
#include "kestrane/link/windows/NoContent.h"
#include "kestrane/link/windows/PanelGroup.h"
#include "kestrane/link/windows/WindowsHooks.h"
#include "kestrane/platform/Services.h"

namespace kestrane {

void FloatFrame::placeArea(const EdgeRect& rect) {
  FrameWindows& windows = frameWindows();
  windows.setRect(windows.floatArea(), rect);
  setAreaSize(rect.width(), rect.height());
}

void FloatFrame::setAreaSize(int totalWidth, int totalHeight) {
  FloatAreaGeometry& g = floatFrameState().geometry;
  g.area.right += totalWidth - g.totalWidth;
  g.area.bottom += totalHeight - g.totalHeight;
  g.totalWidth = totalWidth;
  g.totalHeight = totalHeight;
  resizeDocked();
}

void FloatFrame::updatePanelInset(const PanelGroup& group) {
  FloatAreaGeometry& g = floatFrameState().geometry;
  const int covered = group.isOpen() && !group.isHidden() ? group.width() : 0;
  switch (group.side()) {
    case 0:
      g.area.left = covered;
      break;
    case 1:
      g.area.right = g.totalWidth - covered;
      break;
    default:
      fatalError("Unsupported panel edge: " + std::to_string(group.side()));
      return;
  }
  resizeDocked();
}

void FloatFrame::resizeDocked() {
  auto& s = floatFrameState();
  if (FloatFrame* story = s.maximizedStory) {
    story->applyRect({0, 0, s.geometry.totalWidth, s.geometry.totalHeight});
    return;
  }
  const std::vector<FloatFrame*> frames = s.frames;
  for (FloatFrame* frame : frames) {
    if (std::find(s.frames.begin(), s.frames.end(), frame) != s.frames.end()) frame->restoreGeometry();
  }
}

bool FloatFrame::storyMaximized() { return floatFrameState().maximizedStory != nullptr; }

void FloatFrame::setStoryMaximized(bool on) {
  auto& s = floatFrameState();
  if (on == (s.maximizedStory != nullptr)) return;
  ContentWindow* story = ContentWindow::storyWindow();
  auto* storyFrame = story != nullptr ? dynamic_cast<FloatFrame*>(story->frame()) : nullptr;
  if (storyFrame == nullptr) return;
  FrameWindows& windows = frameWindows();
  const std::vector<FloatFrame*> frames = s.frames;
  for (FloatFrame* frame : frames) {
    ContentWindow* content = frame->window();
    if (content == nullptr || content == story || !content->isVisibleSetting()) continue;
    windows.show(frame->hwnd_, !on);
  }
  if (on) {
    s.storyWasDetached = story->isDetached();
    if (s.storyWasDetached) windows.setParent(storyFrame->hwnd_, windows.floatArea());
    s.maximizedStory = storyFrame;
  } else {
    if (s.storyWasDetached) windows.setParent(storyFrame->hwnd_, 0);
    s.maximizedStory = nullptr;
  }
  // Auto-hide leaves the maximized story open, and takes it back when it is restored.
  storyFrame->wake();
  resizeDocked();
  windowsHooks().scrollStoryToEnd();
  story->onActivate();
}

void FloatFrame::deleteAll() {
  const std::vector<FloatFrame*> frames = floatFrameState().frames;
  for (FloatFrame* frame : frames) {
    const auto& live = floatFrameState().frames;
    if (std::find(live.begin(), live.end(), frame) == live.end()) continue;
    // A frame is its window's; one that lost its window is deleted by whoever holds it.
    if (ContentWindow* content = frame->window()) content->releaseFrame(frame).reset();
  }
}

FloatFrame* FloatFrame::dragged() { return floatFrameState().dragging; }

}  // namespace kestrane
