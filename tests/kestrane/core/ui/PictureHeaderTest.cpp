// The size a picture's header claims, read without decoding, and the bound checked before any
// decoder sees the bytes: hostile headers (negative, zero, huge, truncated) are refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kestrane/core/ui/PictureHeader.h"
#include "support/kestrane/core/ui/PictureBytes.h"

namespace kestrane {
namespace {

using test::bmpBytes;
using test::gifBytes;
using test::GifFrame;
using test::jpegHeaderBytes;
using test::pngHeaderBytes;

// When kind is empty, the other fields are not compared. For a GIF, pixels is the sum over its
// frames, while width and height are each the largest among them.
struct HeaderCase {
  const char* what;
  std::string bytes;
  std::optional<PictureKind> kind;  // nothing: no header
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::int64_t pixels = 0;
  int frames = 1;
};

TEST(PictureHeader, ReadsTheClaimedSizeOfEachKind) {
  // Each side counts as at most 2^31 in the pixel product, so 4 G by 4 G gives 2^62, which still
  // fits 64 bits. Frames of 2 x 2, 4 x 3 and 3 x 5 give a size of 4 x 5 and 4 + 12 + 15 = 31
  // pixels; the 9 x 9 screen plays no part. One empty frame turns the whole size into 0 x 0,
  // though the pixels of the others still count.
  const std::vector<HeaderCase> cases = {
      {"png", pngHeaderBytes(300, 200), PictureKind::Png, 300, 200, 60000},
      // The pixel count of sides that large is cut, not overflowed.
      {"png of 4 G by 1", pngHeaderBytes(0xFFFFFFFFu, 1), PictureKind::Png, 0xFFFFFFFFll, 1, 1ll << 31},
      {"png of 4 G by 4 G", pngHeaderBytes(0xFFFFFFFFu, 0xFFFFFFFFu), PictureKind::Png, 0xFFFFFFFFll, 0xFFFFFFFFll,
       1ll << 62},
      {"png cut in its header", pngHeaderBytes(300, 200).substr(0, 20), std::nullopt},
      {"png whose first chunk is not IHDR",
       [] {
         std::string b = pngHeaderBytes(3, 2);
         // Byte 12 is the first letter of the chunk's type, after the 8-byte signature and the
         // 4-byte length.
         b[12] = 'X';
         return b;
       }(),
       std::nullopt},
      {"bmp bottom-up", bmpBytes(40, 30), PictureKind::Bmp, 40, 30, 1200},
      {"bmp top-down", bmpBytes(40, -30), PictureKind::Bmp, 40, 30, 1200},
      {"bmp -5 x -2147483647", bmpBytes(-5, -2147483647), PictureKind::Bmp, -5, 2147483647, 0},
      {"bmp height INT_MIN", bmpBytes(5, INT32_MIN), PictureKind::Bmp, 5, 2147483648ll, 10737418240ll},
      {"bmp RLE8 30000 x 30000", bmpBytes(30000, 30000, 8, 1), PictureKind::Bmp, 30000, 30000, 900000000},
      {"bmp of the oldest form",
       [] {
         std::string b = bmpBytes(0, 0);
         // A header size of 12 makes the sides 16-bit numbers at offsets 18 and 20. Here a
         // negative height stays negative and gives no pixels, while the 40-byte header turns -30
         // into 30 for a top-down picture.
         test::putLe(b, 14, 12, 4);
         test::putLe(b, 18, 7, 2);
         test::putLe(b, 20, 0xFFFE, 2);  // signed: -2
         return b;
       }(),
       PictureKind::Bmp, 7, -2, 0},
      {"bmp of an unknown header size",
       [] {
         std::string b = bmpBytes(4, 4);
         // One more than the 12 of the oldest form, so the offsets of the sides are not known and
         // no header is given.
         test::putLe(b, 14, 13, 4);
         return b;
       }(),
       std::nullopt},
      {"bmp cut before its sides", bmpBytes(4, 4).substr(0, 20), std::nullopt},
      {"gif of one frame", gifBytes(2, 2, {{2, 2}}), PictureKind::Gif, 2, 2, 4},
      {"gif 30000 x 30000", gifBytes(30000, 30000, {{30000, 30000}}), PictureKind::Gif, 30000, 30000, 900000000},
      {"gif whose frame outgrows its screen", gifBytes(2, 2, {{3000, 3000}}), PictureKind::Gif, 3000, 3000, 9000000},
      {"gif frames after extensions", gifBytes(9, 9, {{2, 2}, {4, 3}, {3, 5}}, true), PictureKind::Gif, 4, 5, 31, 3},
      {"gif with an empty frame", gifBytes(2, 2, {{2, 2}, {0, 7}}), PictureKind::Gif, 0, 0, 4, 2},
      {"gif without a frame", gifBytes(2, 2, {}), std::nullopt},
      {"jpeg", jpegHeaderBytes(640, 480), PictureKind::Jpeg, 640, 480, 307200},
      {"progressive jpeg", jpegHeaderBytes(64, 48, 0xC2), PictureKind::Jpeg, 64, 48, 3072},
      {"jpeg of height 0", jpegHeaderBytes(640, 0), PictureKind::Jpeg, 640, 0, 0},
      {"jpeg whose scan comes before a frame", std::string("\xff\xd8\xff\xda\x00\x02", 6), std::nullopt},
      {"jpeg cut in its frame header", jpegHeaderBytes(640, 480).substr(0, 14), std::nullopt},
      {"jpeg with a segment length below 2", std::string("\xff\xd8\xff\xe0\x00\x01\xff\xc0", 8), std::nullopt},
      {"text", "not a picture", std::nullopt},
      {"nothing", "", std::nullopt},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<PictureHeader> header = readPictureHeader(c.bytes);
    // Ends the test on a mismatch, because the lines below dereference both header and kind.
    ASSERT_EQ(header.has_value(), c.kind.has_value());
    if (!header) continue;
    EXPECT_EQ(header->kind, *c.kind);
    EXPECT_EQ(header->width, c.width);
    EXPECT_EQ(header->height, c.height);
    EXPECT_EQ(header->pixels, c.pixels);
    EXPECT_EQ(header->frames, c.frames);
  }
}

TEST(PictureHeader, EveryPrefixOfAPictureReadsWithoutFault) {
  // Cut anywhere, a header is whole or absent; never read past the bytes (the sanitizers watch).
  for (const std::string& whole :
       {pngHeaderBytes(3, 2), bmpBytes(4, 4), gifBytes(2, 2, {{2, 2}, {2, 2}}, true), jpegHeaderBytes(4, 4)}) {
    // Starts with no bytes at all and stops one byte short of the whole picture.
    for (std::size_t n = 0; n < whole.size(); ++n) {
      const std::optional<PictureHeader> header = readPictureHeader(std::string(whole.substr(0, n)));
      if (header) {
        // None of these pictures claims a negative width, so a cut one must not show one either.
        // Whether a given prefix already yields a header is left open.
        EXPECT_GE(header->width, 0);
      }
    }
  }
}

TEST(PictureHeader, RefusesWhatNoDecoderShouldBeAskedToMake) {
  // The largest side, the most pixels over all frames, and the most frames.
  const PictureLimits limits{100, 5000, 4};
  struct Case {
    std::string bytes;
    // Without a value, a picture of whatever known kind is accepted.
    std::optional<PictureKind> expected;
    const char* refusal;  // empty: decoded
  };
  // The limits are inclusive: 100 x 50 is exactly 5000 pixels and passes, 100 x 51 does not. The
  // order of the checks shows where a picture breaks several rules: -5 x 2147483647 is refused for
  // having no size before its long side is looked at, and 30000 x 30000 for its side before its
  // pixels. Two frames of 70 x 70 pass on their sides but add up to 9800 pixels.
  const std::vector<Case> cases = {
      {pngHeaderBytes(100, 50), std::nullopt, ""},
      {pngHeaderBytes(100, 50), PictureKind::Png, ""},
      {pngHeaderBytes(100, 50), PictureKind::Jpeg, "a PNG picture of 100 x 50 where JPEG was expected"},
      {pngHeaderBytes(101, 1), std::nullopt, "a PNG picture of 101 x 1 has a side above 100"},
      {pngHeaderBytes(100, 51), std::nullopt, "a PNG picture of 100 x 51 has 5100 pixels, above 5000"},
      {bmpBytes(-5, -2147483647), PictureKind::Bmp, "a BMP picture of -5 x 2147483647 has no size"},
      {bmpBytes(30000, 30000, 8, 1), PictureKind::Bmp, "a BMP picture of 30000 x 30000 has a side above 100"},
      {gifBytes(30000, 30000, {{30000, 30000}}), PictureKind::Gif,
       "a GIF picture of 30000 x 30000 has a side above 100"},
      {gifBytes(2, 2, {{2, 2}, {0, 2}}), std::nullopt, "a GIF picture of 0 x 0 has no size"},
      {gifBytes(2, 2, {{2, 2}, {2, 2}, {2, 2}, {2, 2}, {2, 2}}), std::nullopt,
       "a GIF picture of 2 x 2 has 5 frames, above 4"},
      {gifBytes(2, 2, {{70, 70}, {70, 70}}), std::nullopt, "a GIF picture of 70 x 70 has 9800 pixels, above 5000"},
      {jpegHeaderBytes(64, 0), std::nullopt, "a JPEG picture of 64 x 0 has no size"},
      {"junk", std::nullopt, "no picture header of a known kind"},
  };
  for (const Case& c : cases) {
    // The optional header goes in as it is, so bytes without a header get a refusal text too.
    EXPECT_EQ(pictureRefusal(readPictureHeader(c.bytes), limits, c.expected), c.refusal);
  }
}

}  // namespace
}  // namespace kestrane
