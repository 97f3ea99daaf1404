// A GIF is handed to the toolkit's decoder only as its first frame alone, and only when that frame
// can be decoded to its end: a broken frame would leave the decoder holding what it made for it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "kestrane/core/ui/GifFirstFrame.h"
#include "support/kestrane/core/ui/PictureBytes.h"

namespace kestrane {
namespace {

using test::gifBytes;

// One 2 x 2 frame, no colour table of its own: code size 2, then the given data sub-blocks.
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

TEST(GifFirstFrame, KeepsAWholeFirstFrameWithItsTransparencyAndDropsTheRest) {
  const std::string two = gifBytes(2, 2, {{2, 2}, {1, 1}}, true);
  const std::optional<std::string> alone = gifWithFirstFrameAlone(two);
  ASSERT_TRUE(alone.has_value());
  // Screen and colours, the control block, the first frame, the trailer.
  const std::string expected = gifBytes(2, 2, {{2, 2}}, true);
  EXPECT_EQ(*alone, expected);
  // A comment before the frame goes; a GIF87a comes out as the form that may hold a control block.
  std::string old = gifBytes(2, 2, {{2, 2}});
  old[4] = '7';
  old.insert(19, std::string("\x21\xfe\x03" "abc\0", 7));
  EXPECT_EQ(gifWithFirstFrameAlone(old), gifBytes(2, 2, {{2, 2}}));
}

TEST(GifFirstFrame, RefusesAFirstFrameThatCannotBeDecodedToItsEnd) {
  struct Case {
    const char* what;
    std::string bytes;
    bool whole;
  };
  const Case cases[] = {
      {"clear, a colour, end", gifWithData(std::string("\x02\x02\x4c\x01\0", 5)), true},
      {"no end code before the data ends", gifWithData(std::string("\x02\x01\x0c\0", 4)), true},
      {"code size 0", gifWithData(std::string("\x00\x02\x4c\x01\0", 5)), false},
      {"code size 9", gifWithData(std::string("\x09\x02\x4c\x01\0", 5)), false},
      {"data cut inside a sub-block", gifWithData(std::string("\x02\x05\x4c\x01", 4)), false},
      {"no terminator after the data", gifWithData(std::string("\x02\x02\x4c\x01", 4)), false},
      // clear (4), then 7: a code past the table's next entry (6) before any colour.
      {"a string code first after clear", gifWithData(std::string("\x02\x01\x3c\0", 4)), false},
      // clear, colour 1, then 7 where the next entry is 6.
      {"a code past the table", gifWithData(std::string("\x02\x02\xcc\x01\0", 5)), false},
      {"no frame", gifBytes(2, 2, {}), false},
      {"a local colour table cut short", localTableCutShort(), false},
      {"no GIF", "GIF90a" + std::string(20, '\0'), false},
      // Found by fuzzing: a frame of 116 x 44 with code size 0.
      {"fuzzer's frame with code size 0",
       std::string("GIF89aWWWWW\xe3,,\0,&$t\0,\0\0\0<\0\0\0\0M<r\x82" "cT.", 36), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gifWithFirstFrameAlone(c.bytes).has_value(), c.whole) << c.what;
  }
  // Every prefix of a whole GIF is read without fault.
  const std::string whole = gifBytes(2, 2, {{2, 2}, {2, 2}}, true);
  for (std::size_t n = 0; n < whole.size(); ++n) gifWithFirstFrameAlone(whole.substr(0, n));
}

}  // namespace
}  // namespace kestrane
