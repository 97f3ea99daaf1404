#include "kestrane/link/streams/HandTextLines.h"

#include <gtest/gtest.h>

namespace kestrane::test {
namespace {

// Ten pixels a character.
int tenEach(std::string_view text) { return static_cast<int>(text.size()) * 10; }

TEST(HandTextLines, ATextThatDoesNotFitBreaksAtBlanksIntoAtMostTwoLines) {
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
      {"brass lantern with a long coil of tarred rope", 140, {"brass lantern", "with a long"}, false},
      // A word wider than the hand stands alone; the window cuts it.
      {"unquenchable flame", 80, {"unquenchable", "flame"}, true},
      {"a b c", 0, {"a", "b"}, false},
  };
  for (const auto& c : cases) {
    const HandTextLayout layout = layOutHandText(c.text, c.width, tenEach);
    EXPECT_EQ(layout.lines, c.lines) << c.text << " in " << c.width;
    EXPECT_EQ(layout.whole, c.whole) << c.text << " in " << c.width;
  }
}

}  // namespace
}  // namespace kestrane::test
