#pragma once
// The client-wide state of the floating frames, shared by the files that implement FloatFrame.
#include <memory>
#include <utility>
#include <vector>

#include "kestrane/link/windows/FloatGeometry.h"
#include "kestrane/link/windows/NoContent.h"
#include "kestrane/platform/Clock.h"

namespace kestrane {

class FloatFrame;
class PanelGroup;

struct FloatFrameState {
  FloatAreaGeometry geometry;
  std::vector<FloatFrame*> frames;
  // The story window's frame while it fills the float area over all others.
  FloatFrame* maximizedStory = nullptr;
  bool storyWasDetached = false;
  // While set, a frame's size handler leaves its full height alone (the program changes it).
  bool resizeGuard = false;
  // While false (a frame being made without its stored place), restoreGeometry does nothing.
  bool placementEnabled = true;

  // The pass over every frame that lends detached windows' places (FloatFrame::lendDetachedPlaces)
  // waits while holds stand, and runs once as the last goes if one was asked for meanwhile.
  int placesHolds = 0;
  bool placesOwed = false;
  // What the last pass found, so that one frame made, shown, hidden or going is set against these
  // alone: whether they hold (no pass has stopped short since), the frames of windows away on the
  // desktop, and the frames that span their row with the place the pass gave them.
  bool placesKnown = false;
  std::vector<FloatFrame*> lenders;
  std::vector<std::pair<FloatFrame*, EdgeRect>> rowSpanners;

  // The one drag of a frame's caption.
  FloatFrame* dragging = nullptr;
  skin::Point grab;  // the cursor's offset from the frame's top-left corner
  PanelGroup* dropGroup = nullptr;
  // Shows the drop position in a panel group: a copy of the dragged window in a placeholder panel.
  std::unique_ptr<NoContent> dropPlaceholder;

  // Auto-hide: one timer ticks the frames that have something to do (the others rest until
  // something wakes them), so a tick costs what those frames cost, however many frames there are.
  std::vector<FloatFrame*> awake;  // a slot is emptied while the frames are being ticked
  platform::TimerService::TimerId autoHideTimer = 0;
  bool ticking = false;
};

FloatFrameState& floatFrameState();

// Holds the resize guard for a size change that the program makes.
class ResizeGuard {
 public:
  ResizeGuard() : saved_(floatFrameState().resizeGuard) { floatFrameState().resizeGuard = true; }
  ~ResizeGuard() { floatFrameState().resizeGuard = saved_; }
  ResizeGuard(const ResizeGuard&) = delete;
  ResizeGuard& operator=(const ResizeGuard&) = delete;

 private:
  bool saved_;
};

}  // namespace kestrane
