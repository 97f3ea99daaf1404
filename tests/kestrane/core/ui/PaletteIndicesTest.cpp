// A paletted picture's indices read from its bytes: every row order, pixel size and run-length
// form of a BMP, a GIF's first frame, and no indices for pictures without a palette or beyond the
// bound.
#include "kestrane/core/ui/PaletteIndices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/kestrane/core/ui/PictureBytes.h"

namespace kestrane::test {
namespace {

// A BMP of the 40-byte header whose pixel data are these bytes.
std::string bmpOf(std::int32_t width, std::int32_t height, int bits, int compression, const std::string& data) {
  std::string bytes = bmpBytes(width, height, bits, compression, data.size());
  bytes.replace(bytes.size() - data.size(), data.size(), data);
  return bytes;
}

// The same in the oldest form: a 12-byte header, three bytes a palette entry.
std::string coreBmpOf(std::int16_t width, std::int16_t height, int bits, const std::string& data) {
  const std::size_t palette = 3u << bits;
  std::string bytes(14 + 12 + palette, '\0');
  bytes[0] = 'B';
  bytes[1] = 'M';
  putLe(bytes, 10, static_cast<std::uint32_t>(bytes.size()), 4);
  putLe(bytes, 14, 12, 4);
  putLe(bytes, 18, static_cast<std::uint16_t>(width), 2);
  putLe(bytes, 20, static_cast<std::uint16_t>(height), 2);
  putLe(bytes, 22, 1, 2);
  putLe(bytes, 24, static_cast<std::uint32_t>(bits), 2);
  return bytes + data;
}

std::string hex(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) bytes += static_cast<char>(v);
  return bytes;
}

TEST(PaletteIndices, AreReadFromEveryFormOfAPalettedPicture) {
  GifPicture gif{3, 2, {0, 1, 2, 3, 3, 0}};
  const struct {
    const char* what;
    std::string bytes;
    int width;
    int height;
    std::vector<std::uint8_t> indices;  // row by row from the top
  } cases[] = {
      // Rows from the bottom, each padded to four bytes.
      {"8 bits", bmpOf(3, 2, 8, 0, hex({3, 4, 5, 0, 0, 1, 2, 0})), 3, 2, {0, 1, 2, 3, 4, 5}},
      {"8 bits top-down", bmpOf(3, -2, 8, 0, hex({0, 1, 2, 0, 3, 4, 5, 0})), 3, 2, {0, 1, 2, 3, 4, 5}},
      {"4 bits", bmpOf(3, 2, 4, 0, hex({0x9A, 0xB0, 0, 0, 0x01, 0x20, 0, 0})), 3, 2, {0, 1, 2, 9, 10, 11}},
      {"1 bit", bmpOf(9, 1, 1, 0, hex({0xA5, 0x80, 0, 0})), 9, 1, {1, 0, 1, 0, 0, 1, 0, 1, 1}},
      {"the oldest header", coreBmpOf(2, 1, 4, hex({0x70, 0, 0, 0})), 2, 1, {7, 0}},
      // A run, a run of bytes as they are (odd: padded; its last one past the row's end), the end
      // of a row, a jump, the end: what the data skips stays 0.
      {"8-bit runs",
       bmpOf(4, 3, 8, 1, hex({2, 7, 0, 3, 1, 2, 3, 0, 0, 0, 0, 2, 1, 1, 1, 9, 0, 1})),
       4,
       3,
       {0, 9, 0, 0, 0, 0, 0, 0, 7, 7, 1, 2}},
      // Nibble pairs alternate; a run of nibbles as they are spans two bytes (padded to even).
      {"4-bit runs", bmpOf(6, 1, 4, 2, hex({3, 0x12, 0, 3, 0x34, 0x50, 0, 1})), 6, 1, {1, 2, 1, 3, 4, 5}},
      // Data that ends early leaves the rest 0.
      {"cut short", bmpOf(2, 2, 8, 0, hex({5, 6, 0, 0})), 2, 2, {0, 0, 5, 6}},
      {"a GIF's first frame", gifOf(gif), 3, 2, {0, 1, 2, 3, 3, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<PaletteIndices> read = readPaletteIndices(c.bytes, 1000);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->width, c.width);
    EXPECT_EQ(read->height, c.height);
    EXPECT_EQ(read->indices, c.indices);
  }
}

TEST(PaletteIndices, NoneWithoutAPaletteOrBeyondTheBound) {
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"true colours", bmpBytes(2, 2, 24)},
      {"bit fields", bmpBytes(2, 2, 8, 3)},
      {"run-length top-down", bmpBytes(2, -2, 8, 1)},
      {"no width", bmpBytes(0, 2, 8)},
      {"beyond the bound", bmpBytes(40, 30, 8)},
      {"a run-length bomb", rle8Bomb()},
      {"a header cut short", bmpBytes(2, 2, 8).substr(0, 20)},
      {"a PNG", pngHeaderBytes(2, 2)},
      {"a JPEG", jpegHeaderBytes(2, 2)},
      {"no picture", "BMP but not really"},
  };
  for (const auto& c : cases) EXPECT_FALSE(readPaletteIndices(c.bytes, 1000).has_value()) << c.what;
}

}  // namespace
}  // namespace kestrane::test
