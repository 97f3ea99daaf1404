#include "kestrane/link/media/FEpicture.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>
#include <vector>

#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/link/media/MediaSwitches.h"
#include "kestrane/link/media/PictureCache.h"
#include "kestrane/link/media/ResourceNames.h"
#include "kestrane/link/streams/ScrollTextWindow.h"
#include "kestrane/platform/Services.h"
#include "kestrane/platform/Singleton.h"

namespace kestrane {
namespace {

// Every picture shown, owned here.
class PictureList : public Singleton<PictureList> {
 public:
  static PictureList& instance() { return obtain(); }
  std::vector<std::unique_ptr<FEpicture>> pictures;

 private:
  friend class Singleton<PictureList>;
  PictureList() = default;
};

int scaled(int size, double zoom) { return static_cast<int>(std::lround(size * zoom)); }

// The zoom's screen rectangle: the size grown up and to the right from the anchor, then kept on
// the monitor's work area (shrunk in proportion when the picture is larger than it, moved left or
// down when it would cross an edge). An empty area keeps it as it is.
EdgeRect zoomRect(skin::Point anchor, int width, int height, const EdgeRect& area) {
  if (area.width() <= 0 || area.height() <= 0) return {anchor.x, anchor.y - height, anchor.x + width, anchor.y};
  const double fit =
      std::min({1.0, static_cast<double>(area.width()) / width, static_cast<double>(area.height()) / height});
  width = std::clamp(scaled(width, fit), 1, area.width());
  height = std::clamp(scaled(height, fit), 1, area.height());
  const int left = std::clamp(anchor.x, area.left, area.right - width);
  const int top = std::clamp(anchor.y - height, area.top, area.bottom - height);
  return {left, top, left + width, top + height};
}

}  // namespace

FEpicture* FEpicture::show(ScrollTextWindow& window, Paragraph& paragraph, const std::string& name) {
  std::unique_ptr<FEpicture> made(new FEpicture(thumbnailUrl(name), pictureUrl(name)));
  FEpicture* picture = made.get();
  PictureList::instance().pictures.push_back(std::move(made));
  picture->start(window, paragraph);
  return picture;
}

std::size_t FEpicture::count() { return PictureList::exists() ? PictureList::instance().pictures.size() : 0; }

void FEpicture::clearAll() {
  if (!PictureList::exists()) return;
  std::vector<std::unique_ptr<FEpicture>> gone = std::move(PictureList::instance().pictures);
  gone.clear();
}

FEpicture::FEpicture(std::string thumbUrl, std::string fullUrl)
    : thumbUrl_(std::move(thumbUrl)), fullUrl_(std::move(fullUrl)) {}

FEpicture::~FEpicture() {
  alive_.reset();
  closePopup();
  // The thumbnail is this picture's: it goes with it, and its picture's share of the budget as the
  // window lets go of it.
  if (thumbWindow_ != 0) {
    PictureWindows& windows = pictureWindows();
    windows.forgetEvents(thumbWindow_);
    leaveTheText(thumbWindow_);
    windows.destroyWindow(thumbWindow_);
  }
  if (thumbImage_ && PictureCache::exists()) PictureCache::instance().release(thumbUrl_);
}

void FEpicture::leaveTheText(WindowId thumbnail) {
  // A paragraph that went took the thumbnail's place with it.
  if (!isOrphan()) window()->removeEmbeddedWindow(thumbnail);
}

void FEpicture::start(ScrollTextWindow& window, Paragraph& paragraph) {
  attach(&paragraph, &window);
  thumbImage_ = PictureCache::instance().acquire(thumbUrl_);
  if (thumbImage_) {
    createThumbnailWindow();
  } else {
    request(thumbUrl_);
  }
}

void FEpicture::end() {
  if (!PictureList::exists()) return;
  auto& pictures = PictureList::instance().pictures;
  auto it = std::find_if(pictures.begin(), pictures.end(), [this](const auto& p) { return p.get() == this; });
  if (it == pictures.end()) return;
  std::unique_ptr<FEpicture> gone = std::move(*it);
  pictures.erase(it);
}

void FEpicture::paragraphDeleted() { end(); }

void FEpicture::onComplete(const std::string& data, const std::string& url, const std::string& contentType,
                           const std::string& /*fileName*/) {
  if (!std::string_view(contentType).starts_with("image")) {
    debugMessage(url + " wrong type [" + contentType + "]");
    return;
  }
  std::weak_ptr<void> alive = alive_;
  if (fullRequested_ && url == fullUrl_) {
    pictureWindows().decode(data, [this, alive](std::shared_ptr<DecodedPicture> picture) {
      if (!alive.expired()) fullDecoded(std::move(picture));
    });
  } else if (url == thumbUrl_ && !thumbImage_) {
    PictureCache::instance().acquireDecoded(
        url, data, alive, [this](std::shared_ptr<DecodedPicture> picture) { thumbnailDecoded(std::move(picture)); });
  }
}

void FEpicture::onError(const std::string& url, const std::string& message) {
  debugMessage(url + " failed [" + message + "]");
}

void FEpicture::thumbnailDecoded(std::shared_ptr<DecodedPicture> picture) {
  if (!picture) {
    debugMessage(thumbUrl_ + " dropped: the picture did not decode");
    end();
    return;
  }
  thumbImage_ = std::move(picture);
  createThumbnailWindow();
}

void FEpicture::createThumbnailWindow() {
  ScrollTextWindow* w = window();
  if (w == nullptr || paragraph() == nullptr || w->textArea() == 0) return;
  thumbWindow_ = pictureWindows().createThumbnail(w->textArea(), thumbImage_, this);
  if (thumbWindow_ != 0) w->addEmbeddedWindow(*paragraph(), thumbWindow_, thumbImage_->width(), thumbImage_->height());
}

void FEpicture::onThumbnailMouseMove() {
  if (isOrphan() || thumbWindow_ == 0) return;
  pictureWindows().showBusyCursor(thumbWindow_);
  if (fullRequested_) return;
  fullRequested_ = true;
  request(fullUrl_);
}

void FEpicture::fullDecoded(std::shared_ptr<DecodedPicture> picture) {
  if (!picture || picture->width() <= 0 || picture->height() <= 0 || !thumbImage_ || thumbWindow_ == 0) {
    // Left requested: a picture that did not decode is not fetched again for this thumbnail.
    debugMessage(fullUrl_ + " dropped: the picture did not decode");
    return;
  }
  closePopup();
  fullImage_ = std::move(picture);
  zoom_ = static_cast<double>(thumbImage_->width()) / fullImage_->width();
  PictureWindows& windows = pictureWindows();
  // Over the thumbnail, in a window of its own: a child of the text would be cut at its edges.
  const EdgeRect thumb = windows.screenRect(thumbWindow_);
  anchor_ = {thumb.left, thumb.bottom};
  popupWindow_ = windows.createPopup(thumbWindow_, thumb, fullImage_, this);
  if (popupWindow_ == 0) return;
  std::weak_ptr<void> alive = alive_;
  zoomTimer_ = platform::Services::instance().timers().startTimer(kZoomMillis, [this, alive] {
    if (!alive.expired()) zoomStep();
  });
}

void FEpicture::zoomStep() {
  if (popupWindow_ == 0 || !fullImage_) return;
  PictureWindows& windows = pictureWindows();
  // The pop-up is a window of its own: its rect is on the screen.
  const EdgeRect screen = windows.rect(popupWindow_);
  const skin::Point cursor = windows.cursorPosition();
  // Once its paragraph is no longer shown, the picture zooms out wherever the pointer is.
  const bool inside = !isOrphan() && cursor.x >= screen.left && cursor.x < screen.right && cursor.y >= screen.top &&
                      cursor.y < screen.bottom;
  if (inside) {
    if (zoom_ >= 1.0) return;
    zoom_ = std::min(zoom_ + kZoomStep, 1.0);
  } else {
    zoom_ -= kZoomStep;
  }
  const int width = scaled(fullImage_->width(), zoom_);
  const int height = scaled(fullImage_->height(), zoom_);
  if (!thumbImage_ || width < thumbImage_->width() || height <= 0) {
    closePopup();
    fullRequested_ = false;
    return;
  }
  // It grows from the thumbnail's lower-left corner, over the text above it, and stays on the
  // monitor.
  windows.setRect(popupWindow_, zoomRect(anchor_, width, height, windows.workAreaAt(anchor_)));
  windows.refresh(popupWindow_);
}

void FEpicture::onPopupDestroyed() {
  popupWindow_ = 0;
  closePopup();
}

void FEpicture::onThumbnailDestroyed() {
  leaveTheText(std::exchange(thumbWindow_, 0));
  end();
}

void FEpicture::closePopup() {
  if (zoomTimer_ != 0) platform::Services::instance().timers().stopTimer(zoomTimer_);
  zoomTimer_ = 0;
  if (popupWindow_ != 0) {
    PictureWindows& windows = pictureWindows();
    windows.forgetEvents(popupWindow_);
    windows.destroyWindow(popupWindow_);
  }
  popupWindow_ = 0;
  fullImage_.reset();
}

}  // namespace kestrane
