#pragma once
// One budget of pixels over every picture from outside that the program holds decoded: the
// story's pictures, the dialogs' images, the maps' pictures and icons. A picture is kept no larger
// than it can be shown at (a dialog's image at its control's size, a story's picture at the
// screen's; a map's at its own, as the map zooms into it), and the pictures decoded from the same
// bytes for the same showing are one copy, held until its last holder lets go. Sizes are checked
// before decoding: what the decoder would make must fit in the budget beside what it holds and
// what is being decoded elsewhere, or the picture is refused. Safe on any thread (the story's
// pictures decode on a worker of their own).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <wx/gdicmn.h>
#include <wx/image.h>

#include "kestrane/core/ui/PictureHeader.h"

namespace kestrane {

struct PictureRequest {
  // What the picture is to the program ("Map icon"): it starts the refusal's debug line, and keeps
  // the copies of different uses apart.
  std::string role;
  std::optional<PictureKind> kind;
  PictureLimits limits;
  // The largest size it is shown at; a side of 0 leaves the picture its own size.
  wxSize shownAt{0, 0};
  // Shrunk to fit shownAt keeping its proportions; else each side on its own (it is stretched over
  // its window anyway), keeping its colours exact for a transparent one.
  bool keepsProportions = true;
  // What the role does to the decoded picture before it is shared (its transparency).
  std::function<void(wxImage&)> prepare;
};

class WxPictureBudget {
 public:
  static constexpr std::int64_t kDefaultPixels = std::int64_t{32} << 20;

  explicit WxPictureBudget(std::int64_t pixels = kDefaultPixels);
  WxPictureBudget(const WxPictureBudget&) = delete;
  WxPictureBudget& operator=(const WxPictureBudget&) = delete;

  struct Decoded {
    std::shared_ptr<const wxImage> image;
    // The debug line that tells why there is none.
    std::string refusal;
  };
  // The picture of the bytes, shared with the holders of the same one; what replaced holds counts
  // as free when nothing else holds it (it goes as the new one comes). Any thread.
  Decoded decode(std::string_view bytes, const PictureRequest& request,
                 const std::shared_ptr<const wxImage>& replaced = nullptr);
  // The same on the UI thread: a refusal is written as a debug line.
  std::shared_ptr<const wxImage> picture(std::string_view bytes, const PictureRequest& request,
                                         const std::shared_ptr<const wxImage>& replaced = nullptr);

  std::int64_t pixels() const { return pixels_; }
  // The pixels of the pictures somebody holds, each counted once.
  std::int64_t pixelsHeld() const;

  // The size a picture of that size is kept at for the request.
  static wxSize keptSize(wxSize natural, const PictureRequest& request);

 private:
  struct State;
  struct GiveBack;
  std::int64_t pixels_;
  std::shared_ptr<State> state_;
};

}  // namespace kestrane
