#include "kestrane/link/media/wx/WxPictureWindows.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "kestrane/platform/wx/SurfaceWindow.h"

namespace kestrane {
namespace {

class WxDecodedPicture : public DecodedPicture {
 public:
  explicit WxDecodedPicture(wxImage image) : image_(std::move(image)) {}
  int width() const override { return image_.GetWidth(); }
  int height() const override { return image_.GetHeight(); }
  // Made on the UI thread, on first draw.
  const wxBitmap& bitmap() {
    if (!bitmap_.IsOk()) bitmap_ = wxBitmap(image_);
    return bitmap_;
  }

 private:
  wxImage image_;
  wxBitmap bitmap_;
};

// A window that draws a picture, stretched over itself, and tells its events of the mouse and
// of its end.
class PictureWindow : public platform::SurfaceWindow {
 public:
  PictureWindow(wxWindow* parent, const wxRect& rect, std::shared_ptr<DecodedPicture> picture, PictureEvents* events,
                bool popup)
      : SurfaceWindow(parent, wxID_ANY, rect.GetPosition(), rect.GetSize(), wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE),
        picture_(std::static_pointer_cast<WxDecodedPicture>(std::move(picture))),
        events_(events),
        popup_(popup) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &PictureWindow::onPaint, this);
    Bind(wxEVT_MOTION, [this](wxMouseEvent&) {
      if (events_ != nullptr && !popup_) events_->onThumbnailMouseMove();
    });
  }
  ~PictureWindow() override {
    PictureEvents* events = std::exchange(events_, nullptr);
    if (events == nullptr) return;
    if (popup_) {
      events->onPopupDestroyed();
    } else {
      events->onThumbnailDestroyed();
    }
  }
  void forget() { events_ = nullptr; }

 private:
  void onPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxBitmap& bitmap = picture_->bitmap();
    const wxSize size = GetClientSize();
    if (!bitmap.IsOk() || size.x <= 0 || size.y <= 0) return;
    dc.SetUserScale(static_cast<double>(size.x) / bitmap.GetWidth(), static_cast<double>(size.y) / bitmap.GetHeight());
    dc.DrawBitmap(bitmap, 0, 0);
  }

  std::shared_ptr<WxDecodedPicture> picture_;
  PictureEvents* events_;
  bool popup_;
};

PictureWindow* pictureWindowOf(WindowId id) { return dynamic_cast<PictureWindow*>(windowOf(id)); }

}  // namespace

WxPictureWindows::WxPictureWindows() {
  // The handlers are set up here, on the UI thread, before the worker reads with them.
  if (wxImage::FindHandler(wxBITMAP_TYPE_JPEG) == nullptr) wxInitAllImageHandlers();
  worker_ = std::thread([this] { work(); });
}

WxPictureWindows::~WxPictureWindows() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  worker_.join();
}

std::shared_ptr<DecodedPicture> WxPictureWindows::decodeNow(const std::string& bytes) {
  if (bytes.empty()) return nullptr;
  // A broken picture is reported by its reader, not in a box.
  wxLogNull quiet;
  wxMemoryInputStream stream(bytes.data(), bytes.size());
  wxImage image;
  if (!image.LoadFile(stream, wxBITMAP_TYPE_ANY) || !image.IsOk()) return nullptr;
  if (image.GetWidth() <= 0 || image.GetHeight() <= 0 || image.GetWidth() > kMaxSide || image.GetHeight() > kMaxSide)
    return nullptr;
  return std::make_shared<WxDecodedPicture>(std::move(image));
}

void WxPictureWindows::decode(std::string bytes, Decoded done) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({std::move(bytes), std::move(done)});
  }
  wake_.notify_one();
}

void WxPictureWindows::work() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    std::shared_ptr<DecodedPicture> picture = decodeNow(job.bytes);
    wxAppConsole* app = wxAppConsole::GetInstance();
    if (app == nullptr) continue;
    std::weak_ptr<int> alive = alive_;
    app->CallAfter([alive, done = std::move(job.done), picture = std::move(picture)]() mutable {
      if (!alive.expired() && done) done(std::move(picture));
    });
  }
}

WindowId WxPictureWindows::createThumbnail(WindowId parent, std::shared_ptr<DecodedPicture> picture,
                                           PictureEvents* events) {
  wxWindow* host = windowOf(parent);
  if (host == nullptr || !picture) return 0;
  const wxRect rect(0, 0, picture->width(), picture->height());
  auto* window = new PictureWindow(host, rect, std::move(picture), events, false);
  window->SetCursor(wxCursor(wxCURSOR_ARROW));
  window->Show();
  return idOf(window);
}

WindowId WxPictureWindows::createPopup(WindowId parent, const EdgeRect& rect, std::shared_ptr<DecodedPicture> picture,
                                       PictureEvents* events) {
  wxWindow* host = windowOf(parent);
  if (host == nullptr || !picture) return 0;
  auto* window = new PictureWindow(host, wxRect(rect.left, rect.top, rect.width(), rect.height()), std::move(picture),
                                   events, true);
  window->Show();
  window->Raise();
  return idOf(window);
}

void WxPictureWindows::forgetEvents(WindowId window) {
  if (PictureWindow* w = pictureWindowOf(window)) w->forget();
}

void WxPictureWindows::showBusyCursor(WindowId window) {
  if (wxWindow* w = windowOf(window)) w->SetCursor(wxCursor(wxCURSOR_ARROWWAIT));
}

}  // namespace kestrane
