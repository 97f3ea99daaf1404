#pragma once
// A GIF's first frame, the one shown, decoded by the program itself: the toolkit's decoder
// crashed and kept memory on GIFs a server could send. Every read is bounded, codes that name no
// string are refused, and data that ends early leaves the rest of the frame transparent (or the
// first colour).
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kestrane {

struct GifFrame {
  int width = 0;
  int height = 0;
  // One colour index a pixel, row by row from the top (an interlaced frame is put in order).
  std::vector<std::uint8_t> indices;
  // The frame's colours (its own table, else the screen's): red, green, blue each. A frame with
  // neither has all black.
  std::array<std::uint8_t, 3 * 256> colours{};
  int colourCount = 0;
  std::optional<int> transparent;
};

// Nothing when the bytes are no GIF, hold no frame, or the first frame is cut short, has more
// than maxPixels or a side of 0, a code size outside 2 to 8, or a code that names no string.
std::optional<GifFrame> decodeGifFirstFrame(std::string_view bytes, std::int64_t maxPixels);

}  // namespace kestrane
