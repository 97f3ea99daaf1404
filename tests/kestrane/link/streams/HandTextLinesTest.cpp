#include "kestrane/link/streams/HandTextLines.h"

#include <gtest/gtest.h>

namespace kestrane::test {
namespace {

// Ten pixels a character.
int tenEach(std::string_view text) { return static_cast<int>(text.size()) * 10; }

TEST(HandTextLines, ATextThatDoesNotFitBreaksAtBlanksIntoAtMostTwoLinesAndACutEndsInAnEllipsis) {
  // "\x85" is "…" in the client's code page, as wide as a character here.
  const struct {
    const char* text;
    int width;
    std::vector<std::string> lines;
    bool whole;
  } cases[] = {
      {"", 100, {}, true},
      {"Empty", 100, {"Empty"}, true},
      {"brass  lantern", 140, {"brass  lantern"}, true},
      {"brass lantern", 100, {"brass", "lantern"}, true},
      {"brass lantern with rope", 140, {"brass lantern", "with rope"}, true},
      // The words after the second line are left out: it says so.
      {"brass lantern with a long coil of tarred rope", 140, {"brass lantern", "with a long\x85"}, false},
      // The ellipsis takes the place of the last word that leaves it no room.
      {"brass lantern with a longest coil", 140, {"brass lantern", "with a\x85"}, false},
      // A word wider than the hand stands alone, cut to fit with the ellipsis.
      {"unquenchable flame", 80, {"unquenc\x85", "flame"}, false},
      {"a flame unquenchable by wind", 80, {"a flame", "unquenc\x85"}, false},
      {"a b c", 30, {"a b", "c"}, true},
      {"a b c d e", 30, {"a b", "c\x85"}, false},
      // Too narrow for anything but the ellipsis.
      {"a b c", 0, {"\x85", "\x85"}, false},
  };
  for (const auto& c : cases) {
    const HandTextLayout layout = layOutHandText(c.text, c.width, tenEach);
    EXPECT_EQ(layout.lines, c.lines) << c.text << " in " << c.width;
    EXPECT_EQ(layout.whole, c.whole) << c.text << " in " << c.width;
    for (const std::string& line : layout.lines)
      EXPECT_TRUE(tenEach(line) <= c.width || line == "\x85") << line << " is wider than " << c.width;
  }
}

}  // namespace
}  // namespace kestrane::test
