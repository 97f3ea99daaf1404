#pragma once
// Pictures on wx: bytes decode on a worker thread of their own (JPEG, PNG, GIF and BMP, each only
// when its header claims a size within bounds and the budget of decoded pictures has room for
// it), so a burst of pictures never holds the text up, and the result, kept no larger than the
// screen, comes back on the UI thread; the thumbnail is a plain window in the text, the
// pop-up a window of its own over the program's windows; both draw the picture (the pop-up
// stretched over itself).
#include <memory>
#include <string>

#include "kestrane/core/ui/wx/WxPictureBudget.h"
#include "kestrane/core/ui/wx/WxPictureWorker.h"
#include "kestrane/core/ui/wx/WxWindowPrimitives.h"
#include "kestrane/link/media/PictureWindows.h"

namespace kestrane {

class WxPictureWindows : public PictureWindows, public WxWindowPrimitives {
 public:
  // Larger pictures are refused (their pixels alone would take hundreds of megabytes).
  static constexpr int kMaxSide = 8192;

  explicit WxPictureWindows(std::shared_ptr<WxPictureBudget> budget = std::make_shared<WxPictureBudget>());
  ~WxPictureWindows() override = default;
  WxPictureWindows(const WxPictureWindows&) = delete;
  WxPictureWindows& operator=(const WxPictureWindows&) = delete;

  void decode(std::string bytes, Decoded done) override;
  WindowId createThumbnail(WindowId parent, std::shared_ptr<DecodedPicture> picture, PictureEvents* events) override;
  WindowId createPopup(WindowId owner, const EdgeRect& screenRect, std::shared_ptr<DecodedPicture> picture,
                       PictureEvents* events) override;
  EdgeRect workAreaAt(skin::Point screen) const override;
  // The zoom's place on the screen changes at once.
  void setRect(WindowId window, const EdgeRect& rect) override;
  void forgetEvents(WindowId window) override;
  void showBusyCursor(WindowId window) override;

  // Decodes on the calling thread, kept no larger than shownAt (none: its own size), the reason
  // for none in refusal (the worker's own step; the benchmark compares with it).
  std::shared_ptr<DecodedPicture> decodeNow(const std::string& bytes, wxSize shownAt = wxSize(0, 0),
                                            std::string* refusal = nullptr);

 private:
  static PictureRequest storyRequest(wxSize shownAt);

  std::shared_ptr<WxPictureBudget> budget_;
  // Its results are dropped once this object has gone.
  WxPictureWorker worker_;
};

}  // namespace kestrane
