/*
 * Turns the bytes of a paletted BMP or of a GIF into one palette index a pixel, top row first. The
 * leading bytes choose the path: a GIF goes whole to decodeGifFirstFrame, while a BMP's header is
 * first reduced to a BmpLayout. Its sides are checked against maxPixels before the index array is
 * allocated, and one of two readers then fills that array. Both readers start from zeros and stop
 * quietly where the bytes end, so a BMP that is cut short still gives a result of full size.
 */
#include "kestrane/core/ui/PaletteIndices.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>

#include "kestrane/core/ui/GifFrame.h"
#include "kestrane/core/ui/PictureByteReader.h"

namespace kestrane {
namespace {

enum BmpCompression : std::int64_t { kPlain = 0, kRle8 = 1, kRle4 = 2 };

// The sides are 64 bits wide so that dropping the sign of a height of -2^31, and multiplying a
// width by its bits, cannot overflow.
struct BmpLayout {
  std::int64_t width = 0;
  std::int64_t height = 0;
  bool topDown = false;
  int bits = 0;
  std::int64_t compression = kPlain;
  std::size_t pixelsAt = 0;
};

std::optional<BmpLayout> bmpLayout(const PictureByteReader& in) {
  // These eight bytes are the pixel offset at 10 and the header size at 14, both read below
  // whatever the form.
  if (!in.startsWith("BM") || !in.has(10, 8)) return std::nullopt;
  BmpLayout layout;
  const std::int32_t headerSize = in.le32Signed(14);
  if (headerSize == 12) {
    // The oldest form: 16-bit sides, no compression.
    if (!in.has(18, 8)) return std::nullopt;
    // The narrowing cast restores the sign: 0xFFFF reads as -1, not 65535.
    layout.width = static_cast<std::int16_t>(in.le16(18));
    layout.height = static_cast<std::int16_t>(in.le16(20));
    layout.bits = static_cast<int>(in.le16(24));
  } else {
    constexpr std::int32_t kKnownSizes[] = {16, 40, 52, 56, 64, 108, 124};
    if (std::find(std::begin(kKnownSizes), std::end(kKnownSizes), headerSize) == std::end(kKnownSizes) ||
        !in.has(18, 16))
      return std::nullopt;
    layout.width = in.le32Signed(18);
    layout.height = in.le32Signed(22);
    layout.bits = static_cast<int>(in.le16(28));
    // The shortest later form ends before the compression.
    if (headerSize > 16) layout.compression = static_cast<std::uint32_t>(in.le32Signed(30));
  }
  layout.topDown = layout.height < 0;
  layout.height = layout.height < 0 ? -layout.height : layout.height;
  // Read as unsigned, an offset with its high bit set becomes a far position that fails the
  // readers' bounds check, rather than a negative one.
  layout.pixelsAt = static_cast<std::uint32_t>(in.le32Signed(10));
  const bool paletted = layout.bits == 1 || layout.bits == 4 || layout.bits == 8;
  const bool known = layout.compression == kPlain || (layout.compression == kRle8 && layout.bits == 8) ||
                     (layout.compression == kRle4 && layout.bits == 4);
  // Run-length data runs from the bottom row only.
  if (!paletted || !known || (layout.compression != kPlain && layout.topDown)) return std::nullopt;
  return layout;
}

// Rows of whole bytes, each padded to four.
void readPlain(const PictureByteReader& in, const BmpLayout& layout, std::vector<std::uint8_t>& indices) {
  const std::int64_t stride = (layout.width * layout.bits + 31) / 32 * 4;
  // The last row may come without its padding, so only the used bytes are required. A 4-bit row of
  // 5 pixels has a stride of 4 bytes but uses 3.
  const std::int64_t used = (layout.width * layout.bits + 7) / 8;
  const unsigned mask = (1u << layout.bits) - 1;
  for (std::int64_t row = 0; row < layout.height; ++row) {
    const std::int64_t y = layout.topDown ? row : layout.height - 1 - row;
    const std::size_t start = layout.pixelsAt + static_cast<std::size_t>(row * stride);
    // The first row that is not wholly there ends the reading. In a bottom-up picture the rows
    // left at 0 are therefore the upper ones.
    if (!in.has(start, static_cast<std::size_t>(used))) return;
    std::uint8_t* out = indices.data() + y * layout.width;
    for (std::int64_t x = 0; x < layout.width; ++x) {
      const std::int64_t bit = x * layout.bits;
      const unsigned byte = in.byte(start + static_cast<std::size_t>(bit / 8));
      // The leftmost pixel sits in the highest bits. With 1 bit a pixel, x = 10 is in byte 1 and
      // is shifted down by 8 - 1 - 2 = 5.
      out[x] = static_cast<std::uint8_t>((byte >> (8 - layout.bits - bit % 8)) & mask);
    }
  }
}

// Pairs of a count and an index (a nibble pair for four bits), or escapes: end of row, end of
// picture, a jump, a run of indices as they are.
void readRunLength(const PictureByteReader& in, const BmpLayout& layout, std::vector<std::uint8_t>& indices) {
  const bool nibbles = layout.compression == kRle4;
  std::int64_t x = 0;
  std::int64_t y = 0;  // from the bottom row
  const auto put = [&](unsigned index) {
    // Pixels past the right edge are dropped, not carried into the next row. y needs no test here,
    // because it changes only in escapes, after which the loop condition is checked again before
    // the next put.
    if (x >= layout.width) return;
    indices[static_cast<std::size_t>((layout.height - 1 - y) * layout.width + x)] = static_cast<std::uint8_t>(index);
    ++x;
  };
  // Even positions take the high nibble, so a count of 3 with the byte 0x12 gives 1, 2, 1.
  const auto nibble = [](unsigned byte, unsigned i) { return (i % 2 == 0 ? byte >> 4 : byte) & 0xF; };
  std::size_t at = layout.pixelsAt;
  while (y < layout.height && in.has(at, 2)) {
    const unsigned count = in.byte(at);
    const unsigned value = in.byte(at + 1);
    at += 2;
    if (count > 0) {
      for (unsigned i = 0; i < count; ++i) put(nibbles ? nibble(value, i) : value);
    } else if (value == 0) {
      x = 0;
      ++y;
    } else if (value == 1) {
      return;
    } else if (value == 2) {
      if (!in.has(at, 2)) return;
      // Holding x at the width makes put drop what follows until the row ends. A jump that takes y
      // past the top row ends the loop.
      x = std::min<std::int64_t>(x + in.byte(at), layout.width);
      y += in.byte(at + 1);
      at += 2;
    } else {
      // value is at least 3 here. For four bits, 5 indices take 3 bytes, and the position then
      // moves on by 4.
      const std::size_t bytes = nibbles ? (value + 1) / 2 : value;
      if (!in.has(at, bytes)) return;
      for (unsigned i = 0; i < value; ++i) put(nibbles ? nibble(in.byte(at + i / 2), i) : in.byte(at + i));
      // Each run ends on an even byte.
      at += bytes + bytes % 2;
    }
  }
}

std::optional<PaletteIndices> bmpIndices(const PictureByteReader& in, std::int64_t maxPixels) {
  const std::optional<BmpLayout> layout = bmpLayout(in);
  // Dividing avoids a product that could overflow, and the height is known to be at least 1 by
  // then. With maxPixels 100 and a height of 30, the widest picture accepted is 3.
  if (!layout || layout->width < 1 || layout->height < 1 || layout->width > maxPixels / layout->height)
    return std::nullopt;
  PaletteIndices result;
  result.width = static_cast<int>(layout->width);
  result.height = static_cast<int>(layout->height);
  result.indices.assign(static_cast<std::size_t>(layout->width * layout->height), 0);
  if (layout->compression == kPlain)
    readPlain(in, *layout, result.indices);
  else
    readRunLength(in, *layout, result.indices);
  return result;
}

}  // namespace

std::optional<PaletteIndices> readPaletteIndices(std::string_view bytes, std::int64_t maxPixels) {
  const PictureByteReader in(bytes);
  if (in.startsWith("BM")) return bmpIndices(in, maxPixels);
  if (in.startsWith("GIF")) {
    std::optional<GifFrame> frame = decodeGifFirstFrame(bytes, maxPixels);
    if (!frame) return std::nullopt;
    return PaletteIndices{frame->width, frame->height, std::move(frame->indices)};
  }
  return std::nullopt;
}

}  // namespace kestrane
