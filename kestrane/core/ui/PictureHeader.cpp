#include "kestrane/core/ui/PictureHeader.h"

#include <algorithm>
#include <cstddef>

#include "kestrane/core/ui/PictureByteReader.h"

namespace kestrane {
namespace {

PictureHeader headerOfSize(PictureKind kind, std::int64_t width, std::int64_t height) {
  PictureHeader header;
  header.kind = kind;
  header.width = width;
  header.height = height;
  // Sides as large as a header can claim (2^32) are cut to 2^31, so that the product stays in range
  // and still far above any bound.
  constexpr std::int64_t kSideCap = std::int64_t{1} << 31;
  header.pixels = width > 0 && height > 0 ? std::min(width, kSideCap) * std::min(height, kSideCap) : 0;
  return header;
}

std::optional<PictureHeader> pngHeader(const PictureByteReader& in) {
  // The signature, then the first chunk, which must be IHDR: length, type, width, height.
  if (!in.has(0, 24) || !in.startsWith("\x89PNG\r\n\x1a\n")) return std::nullopt;
  if (in.byte(12) != 'I' || in.byte(13) != 'H' || in.byte(14) != 'D' || in.byte(15) != 'R') return std::nullopt;
  return headerOfSize(PictureKind::Png, in.be32(16), in.be32(20));
}

std::optional<PictureHeader> bmpHeader(const PictureByteReader& in) {
  // The file header (14 bytes), then the size of the bitmap header, which says how it reads.
  if (!in.startsWith("BM") || !in.has(14, 4)) return std::nullopt;
  const std::int32_t headerSize = in.le32Signed(14);
  if (headerSize == 12) {
    // The oldest form: signed 16-bit sides.
    if (!in.has(18, 4)) return std::nullopt;
    const auto side = [&](std::size_t at) { return static_cast<std::int64_t>(static_cast<std::int16_t>(in.le16(at))); };
    return headerOfSize(PictureKind::Bmp, side(18), side(20));
  }
  // The later forms, with signed 32-bit sides; a header of another size is no bitmap we read.
  constexpr std::int32_t kKnownSizes[] = {16, 40, 52, 56, 64, 108, 124};
  if (std::find(std::begin(kKnownSizes), std::end(kKnownSizes), headerSize) == std::end(kKnownSizes) || !in.has(18, 8))
    return std::nullopt;
  const std::int64_t height = in.le32Signed(22);
  // A negative height means the rows run top-down; its size is the same.
  return headerOfSize(PictureKind::Bmp, in.le32Signed(18), height < 0 ? -height : height);
}

std::optional<PictureHeader> gifHeader(const PictureByteReader& in) {
  if ((!in.startsWith("GIF87a") && !in.startsWith("GIF89a")) || !in.has(0, 13)) return std::nullopt;
  PictureHeader header = headerOfSize(PictureKind::Gif, 0, 0);
  header.frames = 0;
  bool emptyFrame = false;
  // Each frame is decoded at its own size: walk the blocks (without their data) to every frame.
  std::size_t at = 13 + 3 * static_cast<std::size_t>(gifTableColours(in.byte(10)));
  while (in.has(at, 1)) {
    const unsigned block = in.byte(at);
    if (block == 0x2C) {
      if (!in.has(at, 10)) break;
      const std::int64_t width = in.le16(at + 5);
      const std::int64_t height = in.le16(at + 7);
      header.width = std::max(header.width, width);
      header.height = std::max(header.height, height);
      header.pixels += width * height;
      emptyFrame = emptyFrame || width == 0 || height == 0;
      ++header.frames;
      // The descriptor, its colours, the code size, the picture's data.
      const std::optional<std::size_t> end =
          gifSubBlocksEnd(in, at + 10 + 3 * static_cast<std::size_t>(gifTableColours(in.byte(at + 9))) + 1);
      if (!end) break;
      at = *end;
    } else if (block == 0x21) {
      const std::optional<std::size_t> end = gifSubBlocksEnd(in, at + 2);
      if (!end) break;
      at = *end;
    } else {
      break;  // the trailer, or bytes the decoder stops at too
    }
  }
  if (header.frames == 0) return std::nullopt;
  if (emptyFrame) header.width = header.height = 0;
  return header;
}

bool isFrameMarker(unsigned marker) {
  // Start of frame, of every coding, but not the tables that share the range (C4, C8, CC).
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<PictureHeader> jpegHeader(const PictureByteReader& in) {
  if (!in.has(0, 3) || in.byte(0) != 0xFF || in.byte(1) != 0xD8) return std::nullopt;
  // Segment by segment to the first frame header: length, precision, height, width.
  std::size_t at = 2;
  while (in.has(at, 2)) {
    if (in.byte(at) != 0xFF) return std::nullopt;
    const unsigned marker = in.byte(at + 1);
    at += 2;
    if (marker == 0xFF) {
      --at;  // fill byte
      continue;
    }
    if (marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7)) continue;
    if (marker == 0xD9 || marker == 0xDA || !in.has(at, 2)) return std::nullopt;
    const std::size_t length = in.be16(at);
    if (length < 2) return std::nullopt;
    if (isFrameMarker(marker)) {
      if (!in.has(at, 7)) return std::nullopt;
      return headerOfSize(PictureKind::Jpeg, in.be16(at + 5), in.be16(at + 3));
    }
    at += length;
  }
  return std::nullopt;
}

const char* pictureKindName(PictureKind kind) {
  switch (kind) {
    case PictureKind::Png:
      return "PNG";
    case PictureKind::Gif:
      return "GIF";
    case PictureKind::Bmp:
      return "BMP";
    case PictureKind::Jpeg:
      return "JPEG";
  }
  return "?";
}

}  // namespace

std::optional<PictureHeader> readPictureHeader(std::string_view bytes) {
  const PictureByteReader in(bytes);
  for (auto read : {pngHeader, gifHeader, bmpHeader, jpegHeader}) {
    if (std::optional<PictureHeader> header = read(in)) return header;
  }
  return std::nullopt;
}

std::string pictureRefusal(const std::optional<PictureHeader>& header, const PictureLimits& limits,
                           std::optional<PictureKind> expected) {
  if (!header) return "no picture header of a known kind";
  const std::string what = std::string(pictureKindName(header->kind)) + " picture of " + std::to_string(header->width) +
                           " x " + std::to_string(header->height);
  if (expected && *expected != header->kind)
    return "a " + what + " where " + pictureKindName(*expected) + " was expected";
  if (header->width < 1 || header->height < 1) return "a " + what + " has no size";
  if (header->width > limits.maxSide || header->height > limits.maxSide)
    return "a " + what + " has a side above " + std::to_string(limits.maxSide);
  if (header->pixels > limits.maxPixels)
    return "a " + what + " has " + std::to_string(header->pixels) + " pixels, above " +
           std::to_string(limits.maxPixels);
  if (header->frames > limits.maxFrames)
    return "a " + what + " has " + std::to_string(header->frames) + " frames, above " +
           std::to_string(limits.maxFrames);
  return {};
}

}  // namespace kestrane
