/*
 * Frames a window with four strips and reports when a watched window is pressed or destroyed.
 * After watch, events pass through FilterEvent and inTarget to tellLater, which queues the notice
 * on the event loop. Watch and unwatch both raise a serial, so a notice queued for an earlier
 * target is dropped. The frame is handled apart from the watching: showFrame creates strips as
 * needed, and hideFrame keeps them for the next showing.
 */
#include "kestrane/link/windows/wx/WxAnnotationWindows.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/popupwin.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "kestrane/core/ui/wx/ScreenOrigin.h"
#include "kestrane/core/ui/wx/WxConversions.h"

namespace kestrane {
namespace {

// One side of the frame: the outer colour, and the inner one a pixel further up and left.
class FrameStrip : public wxPopupWindow {
 public:
  explicit FrameStrip(wxWindow* parent) : wxPopupWindow(parent, wxBORDER_NONE) {
    SetName("AnnotateFrame");
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &FrameStrip::onPaint, this);
  }
  void setColors(const wxColour& outer, const wxColour& inner) {
    // A frame that only moves keeps its colours, so it is not repainted for them.
    if (outer == outer_ && inner == inner_) return;
    outer_ = outer;
    inner_ = inner;
    Refresh();
  }

 private:
  void onPaint(wxPaintEvent& /*event*/) {
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(outer_));
    dc.DrawRectangle(0, 0, size.x, size.y);
    dc.SetBrush(wxBrush(inner_));
    // The longer side tells the strip's direction: 204 by 2 gets an inner row along its top, 2 by
    // 100 an inner column along its left.
    if (size.x > size.y)
      dc.DrawRectangle(0, 0, size.x, 1);
    else
      dc.DrawRectangle(0, 0, 1, size.y);
  }

  wxColour outer_;
  wxColour inner_;
};

constexpr int kThickness = 2;

// Resolves an id to a real wx window. A light window gives its host, with its area in the host's
// coordinates, or null while it is not shown; for an ordinary window the area is left untouched
// and the caller fills it in.
wxWindow* hostOf(WindowId window, wxRect* area = nullptr) {
  if (!skin::isLightWindow(window)) return windowOf(window);
  skin::LightWindows* lights = skin::lightWindows();
  if (lights == nullptr) return nullptr;
  const skin::LightWindows::Place place = lights->placeOf(window);
  if (place.host == nullptr || !place.shown) return nullptr;
  if (area != nullptr) *area = place.area;
  return place.host;
}

}  // namespace

WxAnnotationWindows::WxAnnotationWindows() = default;

WxAnnotationWindows::~WxAnnotationWindows() {
  // wx holds a plain pointer to the filter, so it must be taken out before this object goes.
  unwatch();
  hideFrame();
  for (auto& strip : strips_) {
    if (strip) strip->Destroy();
  }
}

std::optional<EdgeRect> WxAnnotationWindows::screenRect(WindowId window) {
  // This comes before hostOf, which would turn the id back into a window that is already
  // destroyed.
  if (window == target_ && targetGone_) return std::nullopt;
  wxRect area;
  wxWindow* host = hostOf(window, &area);
  if (host == nullptr || !placeOnScreenKnown(*host)) return std::nullopt;
  if (!skin::isLightWindow(window)) area = wxRect(wxPoint(0, 0), host->GetClientSize());
  return edgeRectOf(wxRect(screenOrigin(host) + area.GetPosition(), area.GetSize()));
}

bool WxAnnotationWindows::covered(WindowId window, skin::Point screen) {
  wxWindow* host = hostOf(window);
  if (host == nullptr) return true;
  // The walk goes on past top-level windows, so a pop-up whose parents lead to the host does not
  // count as covering it. A point over no window of the program counts as covered.
  for (wxWindow* w = programWindowAt(wxPointOf(screen)); w != nullptr; w = w->GetParent()) {
    if (w == host) return false;
  }
  return true;
}

void WxAnnotationWindows::showFrame(const EdgeRect& screen, ColorRef outer, ColorRef inner) {
  // The pop-ups belong to the annotated window's top-level window, else to the program's.
  wxWindow* top = target_ != 0 ? hostOf(target_) : nullptr;
  if (top != nullptr) top = wxGetTopLevelParent(top);
  if (top == nullptr && wxTheApp != nullptr) top = wxTheApp->GetTopWindow();
  if (top == nullptr && !wxTopLevelWindows.empty()) top = wxTopLevelWindows.GetFirst()->GetData();
  if (top == nullptr) return;
  const int width = screen.width() + kThickness;
  const int height = screen.height() + kThickness;
  // For edges 100, 50, 300, 150 the top strip is 204 by 2 at (98, 48) and spans both corners; the
  // left one is 2 by 100 at (98, 50). The sides fill the gap between top and bottom without
  // overlapping them.
  const std::array<wxRect, 4> sides = {
      wxRect(screen.left - kThickness, screen.top - kThickness, width + kThickness, kThickness),
      wxRect(screen.left - kThickness, screen.bottom, width + kThickness, kThickness),
      wxRect(screen.left - kThickness, screen.top, kThickness, height - kThickness),
      wxRect(screen.right, screen.top, kThickness, height - kThickness),
  };
  for (std::size_t i = 0; i < strips_.size(); ++i) {
    // The weak reference turns null when a strip is destroyed along with its parent, and a new one
    // is made here.
    if (!strips_[i]) strips_[i] = new FrameStrip(top);
    auto* strip = static_cast<FrameStrip*>(strips_[i].get());
    strip->setColors(colorOf(outer), colorOf(inner));
    strip->SetSize(sides[i]);
    if (!strip->IsShown()) strip->Show();
  }
}

void WxAnnotationWindows::hideFrame() {
  for (auto& strip : strips_) {
    if (strip && strip->IsShown()) strip->Hide();
  }
}

WindowId WxAnnotationWindows::windowUnderPointer() { return idOf(wxFindWindowAtPoint(wxGetMousePosition())); }

void WxAnnotationWindows::watch(WindowId window, AnnotationTargetEvents* events) {
  // One target at a time: a new watch replaces the last. The events pointer is borrowed and must
  // stay valid until unwatch or the next watch.
  unwatch();
  target_ = window;
  targetGone_ = false;
  events_ = events;
  ++watchSerial_;
  if (!filtering_) {
    wxEvtHandler::AddFilter(this);
    filtering_ = true;
  }
}

void WxAnnotationWindows::unwatch() {
  target_ = 0;
  events_ = nullptr;
  ++watchSerial_;
  if (filtering_) {
    wxEvtHandler::RemoveFilter(this);
    filtering_ = false;
  }
}

bool WxAnnotationWindows::inTarget(wxWindow* window, std::optional<wxPoint> hostPoint) const {
  if (skin::isLightWindow(target_)) {
    wxRect area;
    wxWindow* host = hostOf(target_, &area);
    // A light window has no events of its own, so the press must land on the host itself, at a
    // point inside the light window's area.
    return host != nullptr && window == host && hostPoint && area.Contains(*hostPoint);
  }
  for (wxWindow* w = window; w != nullptr; w = w->GetParent()) {
    if (idOf(w) == target_) return true;
    // Tested after the id, so a top-level target still matches, while a press in a dialog it owns
    // does not.
    if (w->IsTopLevel()) break;
  }
  return false;
}

// Returns Event_Skip on every path: it only observes, and the event goes on to its usual handlers.
int WxAnnotationWindows::FilterEvent(wxEvent& event) {
  if (target_ == 0 || targetGone_) return Event_Skip;
  const wxEventType type = event.GetEventType();
  if (type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN) {
    auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
    const auto& mouse = static_cast<wxMouseEvent&>(event);
    if (window != nullptr && inTarget(window, mouse.GetPosition())) tellLater(false);
  } else if (type == wxEVT_DESTROY && !skin::isLightWindow(target_)) {
    auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
    // Only the target's own destruction counts; children destroyed inside it are ignored.
    if (window != nullptr && idOf(window) == target_) {
      // From here on the window's address names nothing.
      targetGone_ = true;
      tellLater(true);
    }
  }
  return Event_Skip;
}

// The effect hears of it after the event: it takes this filter away, which must not happen
// while the filter runs.
void WxAnnotationWindows::tellLater(bool gone) {
  if (wxTheApp == nullptr) return;
  const std::uint64_t serial = watchSerial_;
  std::weak_ptr<WxAnnotationWindows*> self = self_;
  wxTheApp->CallAfter([self, serial, gone] {
    const std::shared_ptr<WxAnnotationWindows*> alive = self.lock();
    if (!alive) return;
    WxAnnotationWindows& side = **alive;
    // With serial 5 queued, a watch on another window raises it to 7 (unwatch adds one too), and
    // the old notice is dropped. The same holds for a second queued press when the first one's
    // listener calls unwatch.
    if (serial != side.watchSerial_ || side.events_ == nullptr) return;
    if (gone)
      side.events_->targetGone();
    else
      side.events_->targetPressed();
  });
}

}  // namespace kestrane
