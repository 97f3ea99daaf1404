#pragma once
// The palette index of every pixel of a picture drawn by palette, read from its bytes: the decoders
// give colours only, and a choice made by index (a map icon's transparent first entry) cannot be
// made from colours when two entries share one. A BMP of 1, 4 or 8 bits a pixel, plain or
// run-length coded, and a GIF's first frame; anything else has no indices.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kestrane {

struct PaletteIndices {
  int width = 0;
  int height = 0;
  // One index a pixel, row by row from the top. A pixel the bytes never set (a run-length BMP's
  // skipped pixels, data that ends early) has index 0, as in a zeroed bitmap.
  std::vector<std::uint8_t> indices;
};

// Nothing for bytes of another kind or form, a picture of more than maxPixels or a side below 1,
// or a header that does not read.
std::optional<PaletteIndices> readPaletteIndices(std::string_view bytes, std::int64_t maxPixels);

}  // namespace kestrane
