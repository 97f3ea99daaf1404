// The float area and what applies to every floating frame at once.
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/windows/ContentWindow.h"
#include "kestrane/link/windows/FloatFrame.h"
#include "kestrane/link/windows/FloatFrameState.h"
#include "kestrane/link/windows/LentPlace.h"
#include "kestrane/link/windows/NoContent.h"
#include "kestrane/link/windows/PanelGroup.h"
#include "kestrane/link/windows/RowStart.h"
#include "kestrane/link/windows/WindowsHooks.h"
#include "kestrane/platform/Services.h"

namespace kestrane {

// Keeps the float area's size and panel insets in shared static state and re-places the floating
// frames when these change. Layout and panel changes update the geometry, then go through
// resizeDocked, which either stretches the maximized story frame or restores the frames from their
// settings. After that, a pass grows frames over the places that detached windows left and shifts
// row-spanning frames beside their left neighbours. That pass also records who lends and who
// spans, so that a later change to one frame can often skip it.
void FloatFrame::placeArea(const EdgeRect& rect) {
  FrameWindows& windows = frameWindows();
  windows.setRect(windows.floatArea(), rect);
  setAreaSize(rect.width(), rect.height());
}

void FloatFrame::setAreaSize(int totalWidth, int totalHeight) {
  FloatAreaGeometry& g = floatFrameState().geometry;
  // Shifting the edge by the size difference keeps the right panel's inset: with total width 1000
  // and right edge 800, growing to 1200 moves the edge to 1000, still 200 short. The old totals
  // must be read before they are overwritten below.
  g.area.right += totalWidth - g.totalWidth;
  g.area.bottom += totalHeight - g.totalHeight;
  g.totalWidth = totalWidth;
  g.totalHeight = totalHeight;
  resizeDocked();
}

void FloatFrame::updatePanelInset(const PanelGroup& group) {
  FloatAreaGeometry& g = floatFrameState().geometry;
  // A closed or hidden group covers nothing, so its side of the area goes back to the window's
  // edge.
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
  // The maximized story takes the whole width, panel insets included. The other frames are left
  // unplaced until the story is restored, which calls this again.
  if (FloatFrame* story = s.maximizedStory) {
    story->applyRect({0, 0, s.geometry.totalWidth, s.geometry.totalHeight});
    return;
  }
  // Walks a copy and looks each frame up in the live list, so a frame that goes during the loop is
  // not touched.
  const std::vector<FloatFrame*> frames = s.frames;
  for (FloatFrame* frame : frames) {
    if (std::find(s.frames.begin(), s.frames.end(), frame) != s.frames.end()) frame->restoreGeometry();
  }
  lendDetachedPlaces();
}

std::optional<EdgeRect> FloatFrame::placeLeft() {
  ContentWindow* content = window();
  if (content == nullptr || !detached()) return std::nullopt;
  const TeskDomNode* node = content->getSettingsNode();
  // A window whose settings name another frame kind or lack a position left no place to lend.
  if (node->getAttribute("frame") != "float" || !node->queryAttribute("x") || !node->queryAttribute("y"))
    return std::nullopt;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  readGeometry(node, floatFrameState().geometry, extras_, x, y, width, height);
  // The settings hold the content size, so the frame's extras are added: x 10, width 300 and an
  // extra width of 8 give a right edge of 318.
  return EdgeRect{x, y, x + width + extras_.width, y + height + extras_.height};
}

bool FloatFrame::canTakePlace() const {
  ContentWindow* content = window();
  return content != nullptr && hwnd_ != 0 && !detached() && expanded_ && !isMaximized() && content->isVisibleSetting();
}

bool FloatFrame::spansRow() const {
  ContentWindow* content = window();
  if (content == nullptr) return false;
  const TeskDomNode* node = content->getSettingsNode();
  // Tests the stored words, not the present rectangle, so the answer stays the same while the
  // frame is grown or shifted.
  return node->getAttribute("x") == "auto" && node->getAttribute("width") == "auto";
}

bool FloatFrame::showsInArea() const { return hwnd_ != 0 && !detached() && frameWindows().isShown(hwnd_); }

void FloatFrame::lendDetachedPlaces() {
  auto& s = floatFrameState();
  if (s.placesHolds > 0) {
    s.placesOwed = true;
    return;
  }
  // Until the lists below are rebuilt, placeChanged must treat every change as one that matters.
  // Returning early for a maximized story leaves it that way.
  s.placesKnown = false;
  if (s.maximizedStory != nullptr) return;
  const std::vector<FloatFrame*> frames = s.frames;
  // Grown frames first go back to their settings; otherwise growth would pile up from pass to pass
  // and outlast the lender.
  for (FloatFrame* frame : frames) {
    if (frame->lent_) frame->restoreGeometry();
  }
  std::vector<FloatFrame*> takers;
  std::vector<EdgeRect> own;
  std::vector<EdgeRect> places;
  s.lenders.clear();
  s.rowSpanners.clear();
  for (FloatFrame* frame : frames) {
    if (frame->canTakePlace()) {
      takers.push_back(frame);
      own.push_back(frameWindows().rect(frame->hwnd_));
    }
    if (const std::optional<EdgeRect> place = frame->placeLeft()) {
      s.lenders.push_back(frame);
      places.push_back(*place);
    }
  }
  s.placesKnown = true;
  // The lenders are already recorded, so a frame that appears later still triggers a pass.
  if (takers.empty()) return;
  std::vector<EdgeRect> grown = own;
  // Each place is tried against the original rectangles and the results are united, so the order
  // of places does not matter: left 0 from one and right 500 from another give a frame from 0 to
  // 500.
  for (const EdgeRect& place : places) {
    const std::vector<EdgeRect> over = growOverPlace(place, own);
    for (std::size_t i = 0; i < grown.size(); ++i) {
      grown[i].left = std::min(grown[i].left, over[i].left);
      grown[i].top = std::min(grown[i].top, over[i].top);
      grown[i].right = std::max(grown[i].right, over[i].right);
      grown[i].bottom = std::max(grown[i].bottom, over[i].bottom);
    }
  }
  // A frame spanning its row from the left edge starts beside the frames standing there.
  // Only shown frames count: a hidden one keeps its place for when it shows, and covers nobody.
  std::vector<RowFrame> row;
  std::vector<std::optional<std::size_t>> inRow(takers.size());
  for (std::size_t i = 0; i < takers.size(); ++i) {
    if (!takers[i]->showsInArea()) continue;
    inRow[i] = row.size();
    row.push_back({grown[i], takers[i]->spansRow()});
    // Keeps the rectangle from before the shift, so placeChanged compares neighbours with the
    // row's full start.
    if (row.back().spansRow) s.rowSpanners.emplace_back(takers[i], grown[i]);
  }
  std::vector<bool> taking(frames.size());
  // Takers were collected in the order of frames, so one forward walk matches them.
  for (std::size_t i = 0, t = 0; i < frames.size() && t < takers.size(); ++i) {
    if (frames[i] != takers[t]) continue;
    taking[i] = true;
    ++t;
  }
  // Shown frames that cannot grow, such as collapsed ones, still stand in the row as neighbours;
  // their own results are not applied.
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (taking[i] || !frames[i]->showsInArea()) continue;
    row.push_back({frameWindows().rect(frames[i]->hwnd_), frames[i]->spansRow()});
  }
  const std::vector<EdgeRect> started = startRowsBesideLeftFrames(row);
  for (std::size_t i = 0; i < takers.size(); ++i) {
    if (inRow[i]) grown[i] = started[*inRow[i]];
    // Only a frame whose rectangle changed is moved and marked, and the mark makes the next pass
    // restore it first.
    if (grown[i] == own[i]) continue;
    takers[i]->applyRect(grown[i]);
    takers[i]->lent_ = true;
  }
}

void FloatFrame::placeChanged(bool lends, bool spans, const std::optional<EdgeRect>& inArea) {
  auto& s = floatFrameState();
  if (!lends && !inArea) return;
  // A frame that lends, spans its row or was grown, or any frame while others lend, may move its
  // neighbours; a plain one only a frame spanning its row, when it stands at that row's start.
  bool touches = !s.placesKnown || lends || spans || !s.lenders.empty();
  // Dereferencing inArea holds here: without it the frame must lend, and then touches is already
  // true.
  for (std::size_t i = 0; !touches && i < s.rowSpanners.size(); ++i)
    touches = standsAtRowStart(*inArea, s.rowSpanners[i].second);
  if (touches) lendDetachedPlaces();
}

void FloatFrame::placeChanged() const {
  const std::optional<EdgeRect> stands = areaRect();
  placeChanged(detached(), lent_ || (stands && spansRow()), stands);
}

std::optional<EdgeRect> FloatFrame::areaRect() const {
  return showsInArea() ? std::optional<EdgeRect>(frameWindows().rect(hwnd_)) : std::nullopt;
}

FloatFrame::PlacesHold::PlacesHold() { ++floatFrameState().placesHolds; }

FloatFrame::PlacesHold::~PlacesHold() {
  auto& s = floatFrameState();
  // Only the last of nested holds runs the pass, and the request is cleared before it starts.
  if (--s.placesHolds == 0 && std::exchange(s.placesOwed, false)) lendDetachedPlaces();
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
    // Windows set hidden are skipped, so restoring the story does not bring them up.
    if (content == nullptr || content == story || !content->isVisibleSetting()) continue;
    windows.show(frame->hwnd_, !on);
  }
  if (on) {
    // Remembered so that restoring puts the story back on the desktop; while maximized it is a
    // child of the float area.
    s.storyWasDetached = story->isDetached();
    if (s.storyWasDetached) windows.setParent(storyFrame->hwnd_, windows.floatArea());
    s.maximizedStory = storyFrame;
  } else {
    if (s.storyWasDetached) windows.setParent(storyFrame->hwnd_, 0);
    s.maximizedStory = nullptr;
  }
  // Auto-hide leaves the maximized story open, and takes it back when it is restored.
  storyFrame->wake();
  // Must follow the change of maximizedStory, which decides whether this fills the area with the
  // story or restores every frame.
  resizeDocked();
  windowsHooks().scrollStoryToEnd();
  story->onActivate();
}

void FloatFrame::deleteAll() {
  // Deleting many frames asks for the lending pass repeatedly; the hold leaves one at most, after
  // the loop.
  const PlacesHold hold;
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
