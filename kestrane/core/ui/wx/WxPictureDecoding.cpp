#include "kestrane/core/ui/wx/WxPictureDecoding.h"

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/palette.h>

#include <array>
#include <cstdint>

#include "kestrane/core/ui/GifFrame.h"
#include "kestrane/core/ui/wx/WxJpegDecoding.h"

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

// The first frame as the toolkit's own GIF decoding gives it: the transparent colour made magenta
// and the mask (a magenta of the picture's own moved aside), the frame's colours as the palette.
wxImage gifImage(std::string_view bytes, const PictureLimits& limits) {
  std::optional<GifFrame> frame = decodeGifFirstFrame(bytes, limits.maxPixels);
  if (!frame) return {};
  std::array<std::uint8_t, 3 * 256>& colours = frame->colours;
  if (frame->transparent) {
    for (std::size_t i = 0; i < colours.size(); i += 3) {
      if (colours[i] == 255 && colours[i + 1] == 0 && colours[i + 2] == 255) colours[i + 2] = 254;
    }
    const std::size_t t = 3 * static_cast<std::size_t>(*frame->transparent);
    colours[t] = 255;
    colours[t + 1] = 0;
    colours[t + 2] = 255;
  }
  wxImage image(frame->width, frame->height, false);
  if (!image.IsOk()) return {};
  unsigned char* rgb = image.GetData();
  for (const std::uint8_t index : frame->indices) {
    const std::size_t c = 3 * std::size_t{index};
    *rgb++ = colours[c];
    *rgb++ = colours[c + 1];
    *rgb++ = colours[c + 2];
  }
  if (frame->transparent) image.SetMaskColour(255, 0, 255);
  if (frame->colourCount > 0) {
    std::array<unsigned char, 256> r{}, g{}, b{};
    for (int i = 0; i < frame->colourCount; ++i) {
      r[i] = colours[3 * i];
      g[i] = colours[3 * i + 1];
      b[i] = colours[3 * i + 2];
    }
    image.SetPalette(wxPalette(frame->colourCount, r.data(), g.data(), b.data()));
  }
  return image;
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
                        std::string* refusal, const std::atomic<bool>* stop) {
  const std::optional<PictureHeader> header = readPictureHeader(bytes);
  std::string why = pictureRefusal(header, limits, expected);
  wxImage image;
  if (why.empty()) {
    // The decoder of the kind the header was read as, never a guess at another.
    if (header->kind == PictureKind::Gif) {
      image = gifImage(bytes, limits);
    } else if (header->kind == PictureKind::Jpeg) {
      image = decodeWxJpeg(bytes, stop);
    } else {
      // A broken picture is the caller's to report, not a box's.
      wxLogNull quiet;
      wxMemoryInputStream stream(bytes.data(), bytes.size());
      if (!image.LoadFile(stream, wxTypeOfPicture(header->kind))) image = wxImage();
    }
    if (!image.IsOk()) {
      image = wxImage();
      why = stop != nullptr && stop->load() ? "its decoding was stopped" : "the picture did not decode";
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
