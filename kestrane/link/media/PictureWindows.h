#pragma once
// The window side of pictures in the text: decoding downloaded bytes into a picture, the small
// thumbnail window placed below a paragraph, and the pop-up that shows the full picture over it
// (over the whole program, not inside the text, so that the text area's edges do not cut it).
// The wx side implements it (link/media/wx) and decodes away from the UI thread; headless tests
// install a fake. Until one is installed nothing decodes and no window is made.
#include <functional>
#include <memory>
#include <string>

#include "kestrane/core/ui/EdgeRect.h"
#include "kestrane/core/ui/WindowPrimitives.h"
#include "kestrane/platform/Seam.h"

namespace kestrane {

// A decoded picture, shared by every window that shows it.
class DecodedPicture {
 public:
  virtual ~DecodedPicture() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
};

// What a picture window hears.
class PictureEvents {
 public:
  virtual ~PictureEvents() = default;
  virtual void onThumbnailMouseMove() {}
  // The window is being destroyed (by its owner or with its parent); it calls nothing after this.
  virtual void onThumbnailDestroyed() {}
  virtual void onPopupDestroyed() {}
};

// The primitives (place, destroy, cursor) are WindowPrimitives'.
class PictureWindows : public virtual WindowPrimitives {
 public:
  using Decoded = std::function<void(std::shared_ptr<DecodedPicture>)>;

  ~PictureWindows() override = default;
  // Decodes the bytes of a downloaded picture; done runs later on the UI thread, never inside the
  // call, with the picture or null when the bytes are no picture of a sensible size.
  virtual void decode(std::string /*bytes*/, Decoded /*done*/) {}
  // A shown window inside parent at (0, 0), the picture's size, drawing it on the window's
  // background colour (which shows where the picture is transparent).
  virtual WindowId createThumbnail(WindowId /*parent*/, std::shared_ptr<DecodedPicture> /*picture*/,
                                   PictureEvents* /*events*/) {
    return 0;
  }
  // A shown window of its own over the program's windows (no window clips it; it takes no
  // focus), at screenRect, drawing the picture stretched over itself on owner's background colour;
  // it stays with the top-level window of owner. Its rect is a screen rect, as a top-level
  // window's is.
  virtual WindowId createPopup(WindowId /*owner*/, const EdgeRect& /*screenRect*/,
                               std::shared_ptr<DecodedPicture> /*picture*/, PictureEvents* /*events*/) {
    return 0;
  }
  // The work area of the monitor that shows the screen point; empty when not known.
  virtual EdgeRect workAreaAt(skin::Point /*screen*/) const { return {}; }
  // The window tells its events nothing more (their owner is going).
  virtual void forgetEvents(WindowId /*window*/) {}
  // The pointer shows that something is on its way.
  virtual void showBusyCursor(WindowId /*window*/) {}
};

inline const Seam<PictureWindows>::Name kPictureWindowsSeam{"PictureWindows", "kestrane/app/wx/ProgramWindows.cpp"};
inline PictureWindows& pictureWindows() { return Seam<PictureWindows>::get(); }
using PictureWindowsInstallation = Seam<PictureWindows>::Installation;

}  // namespace kestrane
