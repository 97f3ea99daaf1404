// The program decodes a GIF's first frame itself: what an encoder packed comes back index for
// index (growing codes, strings that name themselves, interlaced rows, transparency), and bytes a
// hostile server shaped (cut short, impossible codes, code sizes a decoder must not take) are
// refused without a fault.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kestrane/core/ui/GifFrame.h"
#include "support/kestrane/core/ui/PictureBytes.h"

namespace kestrane {
namespace {

using test::gifBytes;
using test::gifOf;
using test::GifPicture;

constexpr std::int64_t kAnySize = std::int64_t{1} << 32;

std::vector<std::uint8_t> pattern(int count, int colours, unsigned seed) {
  std::vector<std::uint8_t> indices(static_cast<std::size_t>(count));
  for (std::uint8_t& index : indices) {
    seed = seed * 1103515245u + 12345u;
    index = static_cast<std::uint8_t>((seed >> 16) % static_cast<unsigned>(colours));
  }
  return indices;
}

TEST(GifFrame, GivesBackWhatAnEncoderPacked) {
  struct Case {
    const char* what;
    GifPicture picture;
  };
  const Case cases[] = {
      {"one pixel", {1, 1, {3}, 2}},
      // One colour throughout: every string names the entry being made.
      {"one colour over 4,096 pixels", {64, 64, std::vector<std::uint8_t>(4096, 1), 2}},
      // Enough strings to grow the codes to 12 bits and clear the table on the way.
      {"noise of four colours", {200, 150, pattern(30000, 4, 7), 2, true}},
      {"noise of 256 colours", {97, 61, pattern(97 * 61, 256, 3), 8}},
      {"a wide row", {3000, 1, pattern(3000, 16, 5), 4}},
  };
  for (const Case& c : cases) {
    const std::optional<GifFrame> frame = decodeGifFirstFrame(gifOf(c.picture), kAnySize);
    ASSERT_TRUE(frame.has_value()) << c.what;
    EXPECT_EQ(frame->width, c.picture.width) << c.what;
    EXPECT_EQ(frame->height, c.picture.height) << c.what;
    EXPECT_EQ(frame->indices, c.picture.indices) << c.what;
    const int colours = 1 << c.picture.codeSize;
    EXPECT_EQ(frame->colourCount, colours) << c.what;
    // The frame's own greys, else the screen's table.
    const int last = colours - 1;
    EXPECT_EQ(frame->colours[3 * last + 1], c.picture.localColours ? last : 255 - last) << c.what;
    EXPECT_FALSE(frame->transparent.has_value()) << c.what;
  }
}

TEST(GifFrame, PutsInterlacedRowsInOrderAndLeavesWhatTheDataDidNotReachTransparent) {
  // Row r holds the value r: sent in the four passes' order.
  const int height = 11;
  std::vector<std::uint8_t> sent;
  for (const auto& [first, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}}) {
    for (int row = first; row < height; row += step) sent.insert(sent.end(), 3, static_cast<std::uint8_t>(row));
  }
  GifPicture interlaced{3, height, sent, 4};
  interlaced.interlaced = true;
  const std::optional<GifFrame> frame = decodeGifFirstFrame(gifOf(interlaced), kAnySize);
  ASSERT_TRUE(frame.has_value());
  for (int row = 0; row < height; ++row) EXPECT_EQ(frame->indices[3 * row], row) << "row " << row;

  // Half the pixels come; the rest are the transparent colour.
  GifPicture half{4, 4, std::vector<std::uint8_t>(8, 2), 2};
  half.transparent = 3;
  const std::optional<GifFrame> cut = decodeGifFirstFrame(gifOf(half), kAnySize);
  ASSERT_TRUE(cut.has_value());
  EXPECT_EQ(cut->transparent, 3);
  EXPECT_EQ(cut->indices, std::vector<std::uint8_t>({2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3}));
}

// One 2 x 2 frame, no colour table of its own: the code size, then the data's sub-blocks.
std::string gifWithData(const std::string& codeSizeAndData) {
  std::string bytes = gifBytes(2, 2, {});
  bytes.pop_back();  // the trailer
  bytes += std::string("\x2c\0\0\0\0\x02\0\x02\0\0", 10);
  return bytes + codeSizeAndData + '\x3b';
}

// A frame claiming a table of four colours of its own, of which three bytes come.
std::string localTableCutShort() {
  std::string bytes = gifBytes(2, 2, {});
  bytes.pop_back();
  return bytes + std::string("\x2c\0\0\0\0\x02\0\x02\0\x81\0\0\0", 13);
}

TEST(GifFrame, RefusesAFrameThatCannotBeDecoded) {
  struct Case {
    const char* what;
    std::string bytes;
    bool decodes;
  };
  const Case cases[] = {
      {"clear, a colour, end", gifWithData(std::string("\x02\x02\x4c\x01\0", 5)), true},
      {"no end code before the data ends", gifWithData(std::string("\x02\x01\x0c\0", 4)), true},
      {"code size 0", gifWithData(std::string("\x00\x02\x4c\x01\0", 5)), false},
      {"code size 9", gifWithData(std::string("\x09\x02\x4c\x01\0", 5)), false},
      {"data cut inside a sub-block", gifWithData(std::string("\x02\x05\x4c\x01", 4)), false},
      {"no terminator after the data", gifWithData(std::string("\x02\x02\x4c\x01", 4)), false},
      // clear (4), then 7: a string before any colour.
      {"a string code first after clear", gifWithData(std::string("\x02\x01\x3c\0", 4)), false},
      // clear, colour 1, then 7 where the next entry is 6.
      {"a code past the table", gifWithData(std::string("\x02\x02\xcc\x01\0", 5)), false},
      {"no frame", gifBytes(2, 2, {}), false},
      {"a frame of no pixels", gifBytes(2, 2, {{0, 2}}), false},
      {"a local colour table cut short", localTableCutShort(), false},
      {"no GIF", "GIF90a" + std::string(20, '\0'), false},
      // Found by fuzzing: a frame of 1,028 x 3,076 with six colours of data, no table of colours,
      // on which the toolkit's GIF decoder wrote outside its memory.
      {"a frame the toolkit's decoder crashed on",
       std::string("GIF89aWW\xe3WWW,,\0.\4\4\4\4\4\x0c\4\4\4\4\4\4J\4\4\4\4\4\4\4,\4\4\4\4\4\4i\0;", 46), true},
      // Found by fuzzing: a frame of 116 x 44 with code size 0.
      {"a fuzzer's frame with code size 0",
       std::string("GIF89aWWWWW\xe3,,\0,&$t\0,\0\0\0<\0\0\0\0M<r\x82"
                   "cT.",
                   36),
       false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decodeGifFirstFrame(c.bytes, kAnySize).has_value(), c.decodes) << c.what;
  }
  EXPECT_FALSE(decodeGifFirstFrame(gifOf({64, 64, std::vector<std::uint8_t>(4096, 1), 2}), 64 * 63).has_value())
      << "a frame over the pixels allowed";
  // Every prefix of a whole GIF is read without fault.
  const std::string whole = gifOf({20, 20, pattern(400, 4, 1), 2});
  for (std::size_t n = 0; n < whole.size(); ++n) decodeGifFirstFrame(whole.substr(0, n), kAnySize);
}

}  // namespace
}  // namespace kestrane
