#pragma once
// The annotate effect's window side on wx: the frame is four thin pop-up windows of our own laid
// around the annotated window (nothing is drawn on the desktop or into other windows), presses
// into the annotated window are seen by an event filter, and light windows are found through
// their host.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include <wx/eventfilter.h>
#include <wx/gdicmn.h>
#include <wx/weakref.h>

#include "kestrane/link/windows/AnnotationWindows.h"

class wxPopupWindow;

namespace kestrane {

class WxAnnotationWindows : public AnnotationWindows, private wxEventFilter {
 public:
  WxAnnotationWindows();
  ~WxAnnotationWindows() override;

  std::optional<EdgeRect> screenRect(WindowId window) override;
  bool covered(WindowId window, skin::Point screen) override;
  void showFrame(const EdgeRect& screen, ColorRef outer, ColorRef inner) override;
  void hideFrame() override;
  WindowId windowUnderPointer() override;
  void watch(WindowId window, AnnotationTargetEvents* events) override;
  void unwatch() override;

 private:
  int FilterEvent(wxEvent& event) override;
  // Whether the window is the watched one or lies inside it (for a light one, whether the point
  // of its host does).
  bool inTarget(wxWindow* window, std::optional<wxPoint> hostPoint) const;
  void tellLater(bool gone);

  // Top, bottom, left, right.
  std::array<wxWeakRef<wxPopupWindow>, 4> strips_;
  WindowId target_ = 0;
  bool targetGone_ = false;
  AnnotationTargetEvents* events_ = nullptr;
  std::uint64_t watchSerial_ = 0;
  bool filtering_ = false;
  // What a call queued for after the event holds: it does nothing once this side is gone.
  std::shared_ptr<WxAnnotationWindows*> self_ = std::make_shared<WxAnnotationWindows*>(this);
};

}  // namespace kestrane
