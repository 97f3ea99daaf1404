#include "kestrane/link/streams/wx/WxTextAreaWindows.h"

#include <wx/app.h>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/popupwin.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <chrono>

#include "kestrane/core/ui/wx/WxConversions.h"
#include "kestrane/link/text/TextMeasurer.h"
#include "kestrane/link/text/wx/WxTextCanvas.h"
#include "kestrane/link/text/wx/WxTextFonts.h"
#include "kestrane/platform/TextCodec.h"
#include "kestrane/platform/wx/CoveredWindows.h"
#include "kestrane/platform/wx/RetainedPixels.h"
#include "kestrane/platform/wx/ShownText.h"
#include "kestrane/platform/wx/SurfaceWindow.h"
#include "kestrane/platform/wx/WxText.h"

namespace kestrane {
namespace {

long& paints() {
  // A statistic of the run, not state: the client never reads it; tests and benchmarks take
  // differences of it.
  static long count = 0;
  return count;
}

// One text area: everything it hears goes to its events; it paints only in its paint handler. It
// takes no keys, so it never takes the keyboard: a click or a drag over the text leaves it with
// the command line, where Ctrl-C copies the selection.
class TextAreaPanel : public platform::SurfaceWindow, public platform::ShownText {
 public:
  TextAreaPanel(wxWindow* parent, const EdgeRect& rect, TextAreaEvents* events)
      : SurfaceWindow(parent, wxID_ANY, wxPoint(rect.left, rect.top), wxSize(rect.width(), rect.height()),
                      wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE),
        events_(events) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &TextAreaPanel::onPaint, this);
    Bind(wxEVT_LEFT_DOWN, &TextAreaPanel::onLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &TextAreaPanel::onLeftDown, this);
    Bind(wxEVT_LEFT_UP, &TextAreaPanel::onLeftUp, this);
    Bind(wxEVT_MOTION, &TextAreaPanel::onMotion, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &TextAreaPanel::onCaptureLost, this);
    Bind(wxEVT_CONTEXT_MENU, &TextAreaPanel::onContextMenu, this);
    Bind(wxEVT_MOUSEWHEEL, &TextAreaPanel::onWheel, this);
    frameTimer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { refreshWhenDue(); });
  }

  void forget() { events_ = nullptr; }
  std::string shownText() const override {
    return events_ != nullptr ? platform::toUtf8(events_->shownText()) : std::string();
  }

  // Repaints asked for are gathered and handed to wx once the running event has returned, and
  // no sooner than a frame after the last paint: a burst of text paints once a frame at most, and
  // not at all while the window is covered. The window keeps its pixels: a paint draws only what
  // was asked for, and text pushed up by new lines moves up as pixels.
  void invalidate(const wxRect& rect) {
    pixels_.invalidate(rect);
    refreshDue_.Union(rect);
    askForPaint();
  }
  void moveUp(int pixels) {
    pixels_.moveUp(pixels, GetClientSize());
    refreshDue_ = wxRect(wxPoint(0, 0), GetClientSize());
    movedSincePaint_ += pixels;
    askForPaint();
  }
  long ownPaints() const { return paints_; }
  long drawnRows() const { return pixels_.drawnRows() + directRows_; }

 private:
  static constexpr std::chrono::microseconds kFrame{16667};
  // After a paint that drew every row anew (more lines came than the window shows), the next waits
  // this long: the text outruns the eye, and each such paint costs the whole window's text.
  static constexpr std::chrono::microseconds kOutrunFrame = 3 * kFrame;
  // While covered by the windows beside it, it asks again this seldom: its covers moving away
  // make the toolkit paint it.
  static constexpr int kCoveredMillis = 250;

  void askForPaint() {
    if (queued_) return;
    queued_ = true;
    CallAfter([this] { refreshWhenDue(); });
  }

  void refreshWhenDue() {
    const auto since = std::chrono::steady_clock::now() - lastPaint_;
    if (since < frame_) {
      const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(frame_ - since).count() + 1;
      frameTimer_.StartOnce(static_cast<int>(wait));
      return;
    }
    // A window nobody sees (covered, minimized, under a dialog) paints nothing; what it was asked
    // for stays noted, and it paints what shows of it once it shows again. One its neighbours
    // cover asks for nothing more meanwhile: the toolkit paints it when they move.
    if (platform::coveredWhole(this)) {
      frameTimer_.StartOnce(kCoveredMillis);
      return;
    }
    queued_ = false;
    if (platform::outOfSight(this)) return;
    // A paint the toolkit asked for in between may have brought the kept pixels up to date, but
    // the screen only where it painted.
    if (!refreshDue_.IsEmpty()) RefreshRect(refreshDue_, false);
    refreshDue_ = wxRect();
  }

  void onPaint(wxPaintEvent&) {
    // The toolkit asks every window under a repainted area to paint, even those others cover (or
    // its pictures). Such a paint makes no device context either: on GTK none is needed, and making
    // one costs more than a short paint (the context looks up the window's font and colours).
    if (platform::nothingToPaint(this)) return;
    wxAutoBufferedPaintDC dc(this);
    ++paints();
    ++paints_;
    lastPaint_ = std::chrono::steady_clock::now();
    frame_ = movedSincePaint_ >= GetClientSize().y ? kOutrunFrame : kFrame;
    movedSincePaint_ = 0;
    // A refresh that waited (for its frame, or for its covers to move away) is due a frame from now.
    if (queued_ && frameTimer_.IsRunning())
      frameTimer_.StartOnce(static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(frame_).count()) +
                            1);
    if (events_ == nullptr) return;
    const auto draw = [this](wxDC& target, const wxRect& part) {
      WxTextCanvas canvas(target);
      if (events_ != nullptr) events_->onPaint(canvas, edgeRectOf(part));
    };
    if (pixels_.paint(dc, GetClientSize(), draw)) return;
    const wxRect box = GetUpdateRegion().GetBox();
    directRows_ += box.height;
    draw(dc, box);
  }
  static skin::Point pointOf(const wxMouseEvent& e) { return {e.GetX(), e.GetY()}; }
  void onLeftDown(wxMouseEvent& e) {
    e.Skip();
    if (events_ != nullptr) events_->onLeftDown(pointOf(e), e.ShiftDown(), e.ButtonDClick(wxMOUSE_BTN_LEFT));
  }
  void onLeftUp(wxMouseEvent& e) {
    e.Skip();
    if (events_ != nullptr) events_->onLeftUp(pointOf(e));
  }
  void onMotion(wxMouseEvent& e) {
    e.Skip();
    if (events_ != nullptr) events_->onMouseMove(pointOf(e), e.LeftIsDown());
  }
  void onCaptureLost(wxMouseCaptureLostEvent&) {
    if (events_ != nullptr) events_->onCaptureLost();
  }
  void onContextMenu(wxContextMenuEvent& e) {
    wxPoint at = e.GetPosition();
    if (at == wxDefaultPosition) at = ClientToScreen(wxPoint(0, 0));
    if (events_ != nullptr) events_->onContextMenu({at.x, at.y});
  }
  void onWheel(wxMouseEvent& e) {
    const int delta = e.GetWheelDelta() > 0 ? e.GetWheelRotation() * 120 / e.GetWheelDelta() : 0;
    if (events_ != nullptr && e.GetWheelAxis() == wxMOUSE_WHEEL_VERTICAL) events_->onWheel(delta);
  }

  TextAreaEvents* events_;
  platform::RetainedPixels pixels_;
  // What the screen must show anew at the next refresh.
  wxRect refreshDue_;
  long directRows_ = 0;
  bool queued_ = false;
  wxTimer frameTimer_;
  std::chrono::steady_clock::time_point lastPaint_;
  std::chrono::microseconds frame_ = kFrame;
  long movedSincePaint_ = 0;
  long paints_ = 0;
};

TextAreaPanel* panelOf(WindowId id) { return dynamic_cast<TextAreaPanel*>(windowOf(id)); }

}  // namespace

// The dragged link's text: a shadow, then the text in white, following the pointer.
class WxTextAreaWindows::DragImage : public wxPopupWindow {
 public:
  explicit DragImage(wxWindow* parent) : wxPopupWindow(parent, wxBORDER_NONE) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
      wxAutoBufferedPaintDC dc(this);
      dc.SetBackground(wxBrush(wxColour(30, 34, 40)));
      dc.Clear();
      dc.SetFont(GetFont());
      dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
      dc.SetTextForeground(*wxBLACK);
      dc.DrawText(text_, 2, 2);
      dc.SetTextForeground(*wxWHITE);
      dc.DrawText(text_, 1, 1);
    });
  }
  void setText(const wxString& text) {
    if (text == text_) return;
    text_ = text;
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    const wxSize size = dc.GetTextExtent(text_);
    SetSize(size.x + 3, size.y + 3);
    Refresh();
  }

 private:
  wxString text_;
};

WxTextAreaWindows::WxTextAreaWindows() = default;

WxTextAreaWindows::~WxTextAreaWindows() {
  if (dragImage_ != nullptr) dragImage_->Destroy();
}

long WxTextAreaWindows::paintCount() { return paints(); }

long WxTextAreaWindows::paintCount(WindowId area) {
  const TextAreaPanel* panel = panelOf(area);
  return panel != nullptr ? panel->ownPaints() : 0;
}

long WxTextAreaWindows::drawnRows(WindowId area) {
  const TextAreaPanel* panel = panelOf(area);
  return panel != nullptr ? panel->drawnRows() : 0;
}

WindowId WxTextAreaWindows::createTextArea(WindowId parent, const EdgeRect& rect, TextAreaEvents* events) {
  wxWindow* host = windowOf(parent);
  if (host == nullptr) return 0;
  auto* panel = new TextAreaPanel(host, rect, events);
  panel->Show();
  return idOf(panel);
}

void WxTextAreaWindows::destroyWindow(WindowId area) {
  TextAreaPanel* panel = panelOf(area);
  if (panel == nullptr) return;
  panel->forget();
  WxWindowPrimitives::destroyWindow(area);
}

void WxTextAreaWindows::invalidate(WindowId area, const EdgeRect& rect) {
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  if (TextAreaPanel* panel = panelOf(area)) panel->invalidate(wxRectOf(rect));
}

bool WxTextAreaWindows::moveUp(WindowId area, int pixels) {
  TextAreaPanel* panel = panelOf(area);
  if (panel == nullptr) return false;
  panel->moveUp(pixels);
  return true;
}

int WxTextAreaWindows::doubleClickMillis() const { return 500; }

WindowId WxTextAreaWindows::windowAt(skin::Point screen, const std::function<bool(WindowId)>& isTarget) const {
  for (wxWindow* w = wxFindWindowAtPoint(wxPointOf(screen)); w != nullptr; w = w->GetParent()) {
    if (isTarget(idOf(w))) return idOf(w);
    if (w->IsTopLevel()) break;
  }
  return 0;
}

void WxTextAreaWindows::showDragImage(const std::string& text, skin::Point screen) {
  if (dragImage_ == nullptr) {
    wxWindow* top = wxTheApp->GetTopWindow();
    if (top == nullptr) return;
    dragImage_ = new DragImage(top);
  }
  auto* image = static_cast<DragImage*>(dragImage_.get());
  image->setText(platform::toWx(text));
  const wxSize size = image->GetSize();
  // Above the pointer, so that the window under the pointer stays the drop target.
  image->Move(screen.x - size.x / 2, screen.y - size.y - 2);
  if (!image->IsShown()) image->Show();
}

void WxTextAreaWindows::hideDragImage() {
  if (dragImage_ != nullptr) dragImage_->Hide();
}

}  // namespace kestrane
