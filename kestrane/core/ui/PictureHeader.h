#pragma once
// The size a picture's header claims, read without decoding, so that a picture too large to hold
// (or with a size no decoder should be asked to make) is refused before any decoder sees it.
// PNG, GIF, BMP (any compression, bottom-up or top-down) and JPEG; other bytes are no picture.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrane {

enum class PictureKind { Png, Gif, Bmp, Jpeg };

struct PictureHeader {
  PictureKind kind = PictureKind::Png;
  // As claimed, so that a hostile value (0, negative) stays visible: a BMP's height is taken
  // without its sign (negative means top-down); a GIF's sides are its largest frame's (each frame
  // is an image of its own size), 0 when any frame has none.
  std::int64_t width = 0;
  std::int64_t height = 0;
  // What decoding would hold: width x height, for a GIF the sum over its frames (the decoder makes
  // each of them).
  std::int64_t pixels = 0;
  int frames = 1;
};

// The header of the bytes; nothing when they start no picture of the four kinds or end before its
// size (a GIF: before its first frame).
std::optional<PictureHeader> readPictureHeader(std::string_view bytes);

struct PictureLimits {
  int maxSide = 8192;
  std::int64_t maxPixels = std::int64_t{8192} * 8192;
  int maxFrames = 1000;
};

// Why a picture of these bytes is not decoded (no header, another kind than expected, a side below
// 1 or above the limit, too many pixels or frames); empty when it may be.
std::string pictureRefusal(const std::optional<PictureHeader>& header, const PictureLimits& limits,
                           std::optional<PictureKind> expected = std::nullopt);

}  // namespace kestrane
