#pragma once
// A picture of the server in a stream window: a thumbnail window below its paragraph's lines,
// fetched from the portal (or taken from the picture cache), and, while the pointer rests on it,
// the full picture in a pop-up that grows from the thumbnail's size to its own and shrinks back
// away when the pointer leaves it. A picture lives as long as its paragraph or its thumbnail, and
// its thumbnail, which it makes, no longer than it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "kestrane/core/web/UrlReader.h"
#include "kestrane/link/media/PictureWindows.h"
#include "kestrane/link/streams/ParagraphReference.h"
#include "kestrane/link/streams/StreamHooks.h"
#include "kestrane/platform/Clock.h"

namespace kestrane {

class FEpicture : public ParagraphReference, public UrlReader, public PictureEvents {
 public:
  static constexpr std::int64_t kZoomMillis = 20;
  static constexpr double kZoomStep = 0.05;

  // Makes the picture of that resource name for the paragraph of the window; the pictures' list
  // owns it.
  static FEpicture* show(ScrollTextWindow& window, Paragraph& paragraph, const std::string& name);
  static std::size_t count();
  // Ends every picture (shut-down, tests).
  static void clearAll();

  ~FEpicture() override;

  // ParagraphReference: the picture goes with its paragraph.
  void paragraphDeleted() override;
  // UrlReader: the thumbnail, then (once asked for) the full picture.
  void onComplete(const std::string& data, const std::string& url, const std::string& contentType,
                  const std::string& fileName) override;
  void onError(const std::string& url, const std::string& message) override;
  // PictureEvents
  void onThumbnailMouseMove() override;
  void onThumbnailDestroyed() override;
  void onPopupDestroyed() override;

  const std::string& thumbUrl() const { return thumbUrl_; }
  const std::string& fullUrl() const { return fullUrl_; }
  WindowId thumbWindow() const { return thumbWindow_; }
  WindowId popupWindow() const { return popupWindow_; }
  bool fullRequested() const { return fullRequested_; }
  double zoom() const { return zoom_; }

 private:
  FEpicture(std::string thumbUrl, std::string fullUrl);
  void start(ScrollTextWindow& window, Paragraph& paragraph);
  void thumbnailDecoded(std::shared_ptr<DecodedPicture> picture);
  void fullDecoded(std::shared_ptr<DecodedPicture> picture);
  void createThumbnailWindow();
  void zoomStep();
  void closePopup();
  // The text no longer keeps a place for the thumbnail.
  void leaveTheText(WindowId thumbnail);
  // Leaves the pictures' list, which destroys it: nothing may run after this.
  void end();

  std::string thumbUrl_;
  std::string fullUrl_;
  std::shared_ptr<DecodedPicture> thumbImage_;
  std::shared_ptr<DecodedPicture> fullImage_;
  WindowId thumbWindow_ = 0;
  WindowId popupWindow_ = 0;
  // The thumbnail's lower-left corner on the screen when the zoom began: the zoom grows from it.
  skin::Point anchor_;
  bool fullRequested_ = false;
  double zoom_ = 0;
  platform::TimerService::TimerId zoomTimer_ = 0;
  // Expires with the picture, for what arrives later (decoded pictures).
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace kestrane
