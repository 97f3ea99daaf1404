// Dragging a floating frame by its caption: the program moves the frame itself, snaps it to the
// float area's edges, and shows where it would land in a panel group it is dragged over.
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/windows/ContentWindow.h"
#include "kestrane/link/windows/FloatFrame.h"
#include "kestrane/link/windows/FloatFrameState.h"
#include "kestrane/link/windows/NoContent.h"
#include "kestrane/link/windows/PanelFrame.h"
#include "kestrane/link/windows/WindowsHooks.h"

namespace kestrane {
namespace {

EdgeRect movedTo(const EdgeRect& rect, skin::Point to) {
  return {to.x, to.y, to.x + rect.width(), to.y + rect.height()};
}

}  // namespace

bool FloatFrame::onCaptionPress(skin::Point screen) {
  auto& s = floatFrameState();
  ContentWindow* content = window();
  if (content == nullptr || s.dragging != nullptr || PanelFrame::dragged() != nullptr) return false;
  FrameWindows& windows = frameWindows();
  // A press on the caption activates the window; the command input keeps the focus unless the
  // frame has it.
  const bool focusInside = windows.focusInside(hwnd_);
  if (!focusInside) commandInputHooks().focusCommandInput();
  content->activateByPlayer();
  windows.raise(hwnd_);
  if (focusInside) commandInputHooks().setInputFocusBlocked(true);
  // A maximized frame stays where it is; a detached one moves on the desktop, nothing more.
  if (isMaximized()) return true;

  const EdgeRect at = windows.screenRect(hwnd_);
  s.grab = {screen.x - at.left, screen.y - at.top};
  s.dropGroup = nullptr;
  windows.captureMouse(hwnd_);
  s.dragging = this;
  s.dropPlaceholder.reset();
  if (!detached()) {
    s.dropPlaceholder = std::make_unique<NoContent>(*content);
    PanelFrame::create(*s.dropPlaceholder, nullptr, false);
    windows.show(PanelFrame::dropIndicator(), false);
  }
  return true;
}

void FloatFrame::onCaptionDoubleClick() { setMaximized(!isMaximized()); }

void FloatFrame::onMouseMove(skin::Point screen) {
  wakeAutoHide();
  if (floatFrameState().dragging == this) dragTo(screen);
}

void FloatFrame::dragTo(skin::Point screen) {
  auto& s = floatFrameState();
  FrameWindows& windows = frameWindows();
  const EdgeRect now = windows.rect(hwnd_);
  skin::Point at{screen.x - s.grab.x, screen.y - s.grab.y};
  if (detached()) {
    windows.setRect(hwnd_, movedTo(now, at));
    return;
  }
  auto* placeholder = s.dropPlaceholder ? dynamic_cast<PanelFrame*>(s.dropPlaceholder->frame()) : nullptr;
  s.dropGroup =
      window()->has(kWindowDockable) && placeholder != nullptr ? placeholder->updateDropIndicator(screen) : nullptr;
  if (s.dropGroup != nullptr) {
    // Over a panel group the frame floats above everything, in screen coordinates.
    if (windows.parentOf(hwnd_) != 0) windows.setParent(hwnd_, 0);
    windows.setRect(hwnd_, movedTo(now, at));
    windows.repaintNow(hwnd_);
    windows.repaintNow(windows.mainWindow());
    return;
  }
  const WindowId area = windows.floatArea();
  if (windows.parentOf(hwnd_) != area) windows.setParent(hwnd_, area);
  at = snapMove(windows.screenToClient(area, at), width_, fullHeight_, s.geometry);
  windows.setRect(hwnd_, movedTo(now, at));
  windows.show(hwnd_, true);
  windows.show(PanelFrame::dropIndicator(), false);
}

void FloatFrame::onMouseRelease() {
  if (floatFrameState().dragging == this) drop();
}

void FloatFrame::drop() {
  auto& s = floatFrameState();
  FrameWindows& windows = frameWindows();
  ContentWindow* content = window();
  if (detached()) {
    endDrag();
    saveGeometry({});
    return;
  }
  if (s.dropGroup != nullptr && content != nullptr) {
    PanelGroup* group = s.dropGroup;
    endDrag();
    content->removeDetachSetting();
    // This floating frame ends here: the panel frame replaces it.
    PanelFrame::create(*content, group, true);
    content->saveLocation();
    return;
  }
  const WindowId area = windows.floatArea();
  if (windows.parentOf(hwnd_) != area) windows.setParent(hwnd_, area);
  const skin::Point cursor = windows.screenToClient(area, windows.cursorPosition());
  const skin::Point at = snapMove({cursor.x - s.grab.x, cursor.y - s.grab.y}, width_, fullHeight_, s.geometry);
  const std::string before = content->getSettingsNode()->getMarkup();
  windows.setRect(hwnd_, movedTo(windows.rect(hwnd_), at));
  saveGeometry(at);
  if (content->getSettingsNode()->getMarkup() != before) {
    content->removeDetachSetting();
    content->saveLocation();
  }
  endDrag();
  // Moved to or away from the left edge of a spanning frame's row.
  lendDetachedPlaces();
}

// The drop placeholder goes (its window is the shared drop indicator, which stays), the
// indicator hides, and only then is the mouse let go: the capture change that follows finds no
// drag.
void FloatFrame::endDrag() {
  auto& s = floatFrameState();
  FrameWindows& windows = frameWindows();
  s.dropPlaceholder.reset();
  PanelFrame::hideDropIndicator();
  s.dragging = nullptr;
  s.dropGroup = nullptr;
  if (hwnd_ != 0) windows.releaseMouse(hwnd_);
}

}  // namespace kestrane
