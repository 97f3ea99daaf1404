// The bytes a line holds, found in one pass with its end: the same as looking for each byte, for
// every length and every place of the bytes and of the line feed (before, inside and after the
// blocks the pass reads at once), and the questions read from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

#include "kestrane/link/server/LineBytes.h"

namespace kestrane::test {
namespace {

struct Expected {
  std::size_t end;
  bool tag, entity, bell, marker, colon, dot;
};

Expected lookedFor(std::string_view text) {
  const std::size_t end = std::min(text.find('\n'), text.size());
  const std::string_view line = text.substr(0, end);
  const auto has = [&](char c) { return line.find(c) != std::string_view::npos; };
  // A colon counts before "//" and a dot after "www" (any case), or where the text cuts what
  // might be around them.
  bool colon = false;
  bool dot = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == ':') colon = colon || i + 3 > text.size() || text.substr(i + 1, 2) == "//";
    if (line[i] == '.') {
      const auto w = [&](std::size_t k) { return (line[i - k] | 0x20) == 'w'; };
      dot = dot || i < 3 || (w(1) && w(2) && w(3));
    }
  }
  return {end, has('<'), has('&'), has('\a'), has('\x1C'), colon, dot};
}

void expectSame(std::string_view text, const LineBytes& seen, std::size_t end) {
  const Expected e = lookedFor(text);
  EXPECT_EQ(end, e.end);
  EXPECT_EQ(seen.mayHold(LineBytes::kTag), e.tag);
  EXPECT_EQ(seen.mayHold(LineBytes::kEntity), e.entity);
  EXPECT_EQ(seen.mayHold(LineBytes::kBell), e.bell);
  EXPECT_EQ(seen.mayHold(LineBytes::kMarker), e.marker);
  EXPECT_EQ(seen.mayHold(LineBytes::kColon), e.colon);
  EXPECT_EQ(seen.mayHold(LineBytes::kDot), e.dot);
}

TEST(LineBytes, OnePassFindsTheLineEndAndTheBytesBeforeItAsLookingForEachDoes) {
  const std::string cases[] = {
      "",
      "\n",
      "plain words and more plain words without anything\n",
      "<b>bold</b> &amp; a bell\a: www.example.com\n<after the end>",
      "A sentence. Another: with a colon. And WwW.Example.com at the end\n",
      "see http://example.com/" + std::string(20, 'x') + "\n",
      "a colon at the cut:/",
      std::string(15, 'x') + "<" + std::string(20, 'y') + "\n&",
      std::string(16, 'x') + "\n" + std::string(40, '<'),
      std::string(31, 'x') + "&" + std::string(33, 'z'),
      "\x1C"
      "BVq" +
          std::string(17, ' ') + ".",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    LineBytes seen;
    const char* end = LineBytes::findLineEnd(text.data(), text.data() + text.size(), seen);
    expectSame(text, seen, static_cast<std::size_t>(end - text.data()));
  }
  // Every length up to a few blocks, each special byte and the line feed anywhere; every other
  // text of "w"s, where the dots of "www." come.
  std::mt19937 random(4711);
  const char specials[] = {'<', '&', '\a', '\x1C', ':', '.', '\n', '/'};
  for (int round = 0; round < 3000; ++round) {
    std::string text(random() % 80, round % 2 == 0 ? 'a' : 'w');
    for (int k = static_cast<int>(random() % 3); k > 0 && !text.empty(); --k)
      text[random() % text.size()] = specials[random() % std::size(specials)];
    LineBytes seen;
    const char* end = LineBytes::findLineEnd(text.data(), text.data() + text.size(), seen);
    SCOPED_TRACE(text);
    expectSame(text, seen, static_cast<std::size_t>(end - text.data()));
  }
}

TEST(LineBytes, AQuestionIsAnsweredFromTheBytesAndAPartOfTheLineIsLookedAt) {
  const std::string line = "You see <a noun='x'>x</a> here";
  const LineBytes bytes = LineBytes::of(line);
  EXPECT_TRUE(bytes.holdsMarkup(line));
  EXPECT_FALSE(bytes.holdsMarkup(std::string_view(line).substr(0, 8))) << "the part before the tag holds none";
  EXPECT_FALSE(bytes.holds(line, LineBytes::kBell, '\a'));
  EXPECT_FALSE(LineBytes::of("no tags here").holdsMarkup("no tags here"));
  EXPECT_TRUE(LineBytes::of("fish &amp; chips\nbelow").mayHold(LineBytes::kEntity));
  EXPECT_TRUE(LineBytes::of("above\nfish &amp; chips").mayHold(LineBytes::kEntity)) << "every line of a run counts";
}

}  // namespace
}  // namespace kestrane::test
