#pragma once
// One budget over every picture from outside that the program holds decoded: the story's pictures,
// the dialogs' images, the maps' pictures and icons. It bounds their pixels, and the bytes it keeps
// for the pictures that wait to be decoded. A picture is kept no larger than it can be shown at (a
// dialog's image at its control's size, a story's picture at the screen's; a map's at its own, as
// the map zooms into it), and the pictures decoded from the same bytes for the same showing are one
// copy, held until its last holder lets go; the copies are known by a digest of the bytes, never by
// the bytes themselves. Bytes are decoded once for every showing asked of them in one session (a
// dialog's twenty sizes of one picture). Sizes are checked before decoding: what the decoder would
// make must fit in the budget beside what it holds and what is being decoded elsewhere, or the
// picture is refused. Safe on any thread (the story's pictures and the dialogs' images decode on
// workers of their own).
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <wx/gdicmn.h>
#include <wx/image.h>

#include "kestrane/core/ui/PictureDigest.h"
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
  // Two of the largest bodies a download brings.
  static constexpr std::int64_t kDefaultBytes = std::int64_t{64} << 20;

  explicit WxPictureBudget(std::int64_t pixels = kDefaultPixels, std::int64_t bytes = kDefaultBytes);
  WxPictureBudget(const WxPictureBudget&) = delete;
  WxPictureBudget& operator=(const WxPictureBudget&) = delete;

  struct Decoded {
    std::shared_ptr<const wxImage> image;
    // The debug line that tells why there is none.
    std::string refusal;
  };

  // One picture's bytes, decoded at most once for all the showings asked of it while the session
  // lasts: the picture at its own size is held meanwhile, its pixels counted as being decoded. A
  // decoding that stop (when given) asks to end ends with none. One thread at a time; the bytes
  // must outlive it.
  class Session {
   public:
    Session(WxPictureBudget& budget, std::string_view bytes, std::optional<PictureDigest> digest = std::nullopt,
            const std::atomic<bool>* stop = nullptr);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The picture for the request, shared with its other holders; what replaced holds counts as
    // free when nothing else holds it (it goes as the new one comes).
    Decoded picture(const PictureRequest& request, const std::weak_ptr<const wxImage>& replaced = {});
    // What is asked next is the last of the session: the decoded picture itself becomes its copy.
    void lastRequestNext() { once_ = true; }
    const PictureDigest& digest() const { return digest_; }

   private:
    // The copy kept for the request, made from the decoded picture.
    wxImage keptCopy(const PictureRequest& request);

    WxPictureBudget& budget_;
    std::string_view bytes_;
    const std::atomic<bool>* stop_;
    PictureDigest digest_;
    std::optional<PictureHeader> header_;
    // Decoded once the first request needed it; empty until then and after a failure (told by
    // failure_, which later requests get too).
    wxImage source_;
    std::string failure_;
    std::int64_t reserved_ = 0;
    // The next request is the last: the decoded picture itself becomes its copy.
    bool once_ = false;
  };

  // The picture of the bytes for the request (a session of one request). Any thread.
  Decoded decode(std::string_view bytes, const PictureRequest& request,
                 const std::weak_ptr<const wxImage>& replaced = {});
  // The same on the UI thread: a refusal is written as a debug line.
  std::shared_ptr<const wxImage> picture(std::string_view bytes, const PictureRequest& request,
                                         const std::weak_ptr<const wxImage>& replaced = {});

  struct KeptBytes {
    std::shared_ptr<const std::string> bytes;
    std::string refusal;
  };
  // Keeps the bytes of a picture while it waits to be decoded, counted in the budget's bytes until
  // the last holder of what is returned lets go; the same bytes kept again count once. None, with
  // the debug line that tells why, when they would take the bytes kept beyond the budget's.
  KeptBytes keepBytes(std::shared_ptr<const std::string> bytes, const std::string& role);

  std::int64_t pixels() const { return pixels_; }
  // The pixels of the pictures somebody holds, each counted once.
  std::int64_t pixelsHeld() const;
  // The bytes kept for the pictures that wait to be decoded, each copy counted once.
  std::int64_t bytesKept() const;
  // How many times bytes went to a decoder.
  std::int64_t decodes() const;

  // The size a picture of that size is kept at for the request.
  static wxSize keptSize(wxSize natural, const PictureRequest& request);

 private:
  struct State;
  struct GiveBack;
  struct GiveBackBytes;
  std::int64_t pixels_;
  std::int64_t bytes_;
  std::shared_ptr<State> state_;
};

}  // namespace kestrane
