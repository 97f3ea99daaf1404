#include "kestrane/core/ui/wx/WxPictureDecoding.h"

#include <wx/log.h>
#include <wx/mstream.h>

#include "kestrane/core/ui/GifFirstFrame.h"

namespace kestrane {
namespace {

wxBitmapType wxTypeOfPicture(PictureKind kind) {
  switch (kind) {
    case PictureKind::Png:
      return wxBITMAP_TYPE_PNG;
    case PictureKind::Gif:
      return wxBITMAP_TYPE_GIF;
    case PictureKind::Bmp:
      return wxBITMAP_TYPE_BMP;
    case PictureKind::Jpeg:
      return wxBITMAP_TYPE_JPEG;
  }
  return wxBITMAP_TYPE_INVALID;
}

}  // namespace

void prepareWxPictureDecoding() {
  for (PictureKind kind : {PictureKind::Png, PictureKind::Gif, PictureKind::Bmp, PictureKind::Jpeg}) {
    if (wxImage::FindHandler(wxTypeOfPicture(kind)) == nullptr) {
      wxInitAllImageHandlers();
      return;
    }
  }
}

wxImage decodeWxPicture(std::string_view bytes, const PictureLimits& limits, std::optional<PictureKind> expected,
                        std::string* refusal) {
  const std::optional<PictureHeader> header = readPictureHeader(bytes);
  std::string why = pictureRefusal(header, limits, expected);
  wxImage image;
  // The toolkit's GIF decoder keeps what it made for a frame it could not finish, so it is given
  // only a whole first frame, the one shown.
  std::optional<std::string> gif;
  if (why.empty() && header->kind == PictureKind::Gif) {
    gif = gifWithFirstFrameAlone(bytes);
    if (gif)
      bytes = *gif;
    else
      why = "the picture did not decode";
  }
  if (why.empty()) {
    // A broken picture is the caller's to report, not a box's.
    wxLogNull quiet;
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    // The decoder of the kind the header was read as, never a guess at another.
    if (!image.LoadFile(stream, wxTypeOfPicture(header->kind)) || !image.IsOk()) {
      image = wxImage();
      why = "the picture did not decode";
    } else if (image.GetWidth() > header->width || image.GetHeight() > header->height) {
      // What the decoder made is within what was checked, or nothing.
      image = wxImage();
      why = "the picture decoded larger than its header claims";
    }
  }
  if (refusal != nullptr) *refusal = why;
  return image;
}

}  // namespace kestrane
