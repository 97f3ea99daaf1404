#include "kestrane/link/media/wx/WxPictureWindows.h"

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/cursor.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/image.h>
#include <wx/popupwin.h>
#include <wx/toplevel.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/ui/wx/WxConversions.h"
#include "kestrane/platform/wx/SurfaceWindow.h"

namespace kestrane {
namespace {

class WxDecodedPicture : public DecodedPicture {
 public:
  explicit WxDecodedPicture(std::shared_ptr<const wxImage> image) : image_(std::move(image)) {}
  int width() const override { return image_->GetWidth(); }
  int height() const override { return image_->GetHeight(); }
  // Made on the UI thread, on first draw.
  const wxBitmap& bitmap() {
    if (!bitmap_.IsOk()) bitmap_ = wxBitmap(*image_);
    return bitmap_;
  }

 private:
  std::shared_ptr<const wxImage> image_;
  wxBitmap bitmap_;
};

// No picture is shown larger than the largest screen: the pop-up fits itself to one.
wxSize largestScreen() {
  wxSize largest(0, 0);
  for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) largest.IncTo(wxDisplay(i).GetGeometry().GetSize());
  return largest;
}

// What both picture windows keep: the picture they draw stretched over themselves, on their
// background where it is transparent, and the events they tell of the mouse and of their end.
class PictureSurface {
 public:
  PictureSurface(std::shared_ptr<DecodedPicture> picture, PictureEvents* events)
      : picture_(std::static_pointer_cast<WxDecodedPicture>(std::move(picture))), events_(events) {}
  virtual ~PictureSurface() = default;
  PictureSurface(const PictureSurface&) = delete;
  PictureSurface& operator=(const PictureSurface&) = delete;
  void forget() { events_ = nullptr; }

 protected:
  void paint(wxWindow& window) {
    wxPaintDC dc(&window);
    dc.SetBackground(wxBrush(window.GetBackgroundColour()));
    dc.Clear();
    const wxBitmap& bitmap = picture_->bitmap();
    const wxSize size = window.GetClientSize();
    if (!bitmap.IsOk() || size.x <= 0 || size.y <= 0) return;
    dc.SetUserScale(static_cast<double>(size.x) / bitmap.GetWidth(), static_cast<double>(size.y) / bitmap.GetHeight());
    // A GIF's transparent colour is its mask's: drawn, it would show as the magenta it was made.
    dc.DrawBitmap(bitmap, 0, 0, true);
  }
  PictureEvents* events() const { return events_; }
  PictureEvents* takeEvents() { return std::exchange(events_, nullptr); }

 private:
  std::shared_ptr<WxDecodedPicture> picture_;
  PictureEvents* events_;
};

// The thumbnail: a window inside the text.
class ThumbnailWindow : public platform::SurfaceWindow, public PictureSurface {
 public:
  ThumbnailWindow(wxWindow* parent, const wxRect& rect, std::shared_ptr<DecodedPicture> picture, PictureEvents* events)
      : SurfaceWindow(parent, wxID_ANY, rect.GetPosition(), rect.GetSize(), wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE),
        PictureSurface(std::move(picture), events) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { paint(*this); });
    Bind(wxEVT_MOTION, [this](wxMouseEvent&) {
      if (PictureEvents* e = this->events()) e->onThumbnailMouseMove();
    });
  }
  ~ThumbnailWindow() override {
    if (PictureEvents* e = takeEvents()) e->onThumbnailDestroyed();
  }
};

// The full picture: a pop-up window of its own over the program's windows, so that neither the
// text area nor the main window cuts it; it never takes the focus from the command line.
class ZoomWindow : public wxPopupWindow, public PictureSurface {
 public:
  ZoomWindow(wxWindow* owner, const wxRect& rect, std::shared_ptr<DecodedPicture> picture, PictureEvents* events)
      : wxPopupWindow(owner, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE), PictureSurface(std::move(picture), events) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { paint(*this); });
    SetSize(rect);
  }
  ~ZoomWindow() override {
    if (PictureEvents* e = takeEvents()) e->onPopupDestroyed();
  }
  // Moves and sizes it on the screen at once: wx only asks GTK for a size, which a shown pop-up
  // does not take by itself.
  void place(const wxRect& rect) {
    if (rect == GetRect()) return;
    SetSize(rect);
    if (auto* window = GTK_WINDOW(GetHandle())) {
      gtk_window_move(window, rect.x, rect.y);
      gtk_window_resize(window, std::max(rect.width, 1), std::max(rect.height, 1));
    }
    Refresh();
  }
};

PictureSurface* pictureWindowOf(WindowId id) { return dynamic_cast<PictureSurface*>(windowOf(id)); }
ZoomWindow* zoomWindowOf(WindowId id) { return dynamic_cast<ZoomWindow*>(windowOf(id)); }

}  // namespace

WxPictureWindows::WxPictureWindows(std::shared_ptr<WxPictureBudget> budget)
    : budget_(std::move(budget)), worker_(budget_) {}

PictureRequest WxPictureWindows::storyRequest(wxSize shownAt) {
  PictureRequest request;
  request.role = "Story picture";
  request.limits = PictureLimits{kMaxSide, std::int64_t{kMaxSide} * kMaxSide};
  request.shownAt = shownAt;
  return request;
}

std::shared_ptr<DecodedPicture> WxPictureWindows::decodeNow(const std::string& bytes, wxSize shownAt,
                                                            std::string* refusal) {
  // A broken or oversized picture is reported by its reader, not in a box.
  WxPictureBudget::Decoded decoded = budget_->decode(bytes, storyRequest(shownAt));
  if (refusal != nullptr) *refusal = std::move(decoded.refusal);
  if (!decoded.image) return nullptr;
  return std::make_shared<WxDecodedPicture>(std::move(decoded.image));
}

void WxPictureWindows::decode(std::string bytes, Decoded done) {
  worker_.decode(std::make_shared<const std::string>(std::move(bytes)), storyRequest(largestScreen()),
                 [done = std::move(done)](WxPictureBudget::Decoded decoded) {
                   // The debug window is the UI thread's.
                   if (!decoded.refusal.empty()) debugMessage(decoded.refusal);
                   if (!done) return;
                   done(decoded.image ? std::make_shared<WxDecodedPicture>(std::move(decoded.image)) : nullptr);
                 });
}

WindowId WxPictureWindows::createThumbnail(WindowId parent, std::shared_ptr<DecodedPicture> picture,
                                           PictureEvents* events) {
  wxWindow* host = windowOf(parent);
  if (host == nullptr || !picture) return 0;
  const wxRect rect(0, 0, picture->width(), picture->height());
  auto* window = new ThumbnailWindow(host, rect, std::move(picture), events);
  window->SetCursor(wxCursor(wxCURSOR_ARROW));
  window->Show();
  return idOf(window);
}

WindowId WxPictureWindows::createPopup(WindowId owner, const EdgeRect& screenRect,
                                       std::shared_ptr<DecodedPicture> picture, PictureEvents* events) {
  wxWindow* of = windowOf(owner);
  wxWindow* top = of != nullptr ? wxGetTopLevelParent(of) : nullptr;
  if (top == nullptr || !picture) return 0;
  auto* window = new ZoomWindow(top, wxRectOf(screenRect), std::move(picture), events);
  // The thumbnail's background grows with it.
  window->SetBackgroundColour(of->GetBackgroundColour());
  window->Show();
  return idOf(window);
}

void WxPictureWindows::setRect(WindowId window, const EdgeRect& rect) {
  if (ZoomWindow* zoom = zoomWindowOf(window)) {
    zoom->place(wxRectOf(rect));
    return;
  }
  WxWindowPrimitives::setRect(window, rect);
}

EdgeRect WxPictureWindows::workAreaAt(skin::Point screen) const {
  const int display = wxDisplay::GetFromPoint(wxPointOf(screen));
  return edgeRectOf(wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea());
}

void WxPictureWindows::forgetEvents(WindowId window) {
  if (PictureSurface* w = pictureWindowOf(window)) w->forget();
}

void WxPictureWindows::showBusyCursor(WindowId window) {
  if (wxWindow* w = windowOf(window)) w->SetCursor(wxCursor(wxCURSOR_ARROWWAIT));
}

}  // namespace kestrane
