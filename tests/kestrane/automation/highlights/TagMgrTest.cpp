#include <gtest/gtest.h>

#include "kestrane/automation/highlights/TagMgr.h"

namespace kestrane {
namespace {

struct Range {
  int start, end;
};

std::string render(std::string_view markup, std::initializer_list<Range> ranges) {
  TagMgr tags(markup);
  for (const Range& r : ranges) tags.addTag(r.start, "X", r.end, "Y");
  return tags.render();
}

TEST(TagMgrTest, BoldAndPresetPairsBecomeRangesAndRenderBackUnchanged) {
  TagMgr tags("a<b>bc</b>d");
  EXPECT_EQ(tags.plainText(), "abcd");
  EXPECT_EQ(tags.addedRanges(), 0u);
  EXPECT_EQ(tags.render(), "a<b>bc</b>d");

  struct Case {
    const char* markup;
    const char* plain;
  };
  const Case lines[] = {
      {"<preset id='speech'>You say</preset>, \"hi\"", "You say, \"hi\""},
      {"<b>a</b>b<b>c</b>", "abc"},
      {"x<a exist='1' noun='bag'>bag</a><b>y</b>", "xbagy"},
      {"a<unfinished", "a"},
      {"<pushBold/>A guard<popBold/> &amp; more", "A guard &amp; more"},
      {"a > b", "a > b"},
      {"", ""},
  };
  for (const Case& c : lines) {
    TagMgr line(c.markup);
    EXPECT_EQ(line.plainText(), c.plain) << c.markup;
    EXPECT_EQ(line.render(), c.markup);
  }
}

TEST(TagMgrTest, RangesNestLongestFirstAndReopenAroundTagsTheyCross) {
  struct Case {
    const char* markup;
    std::initializer_list<Range> ranges;
    const char* expected;
  };
  const Case cases[] = {
      // Wider than the bold pair: the pair nests inside.
      {"a<b>bc</b>d", {{0, 3}}, "Xa<b>bc</b>Yd"},
      // As wide, added after: closed before the bold tag, opened again after it.
      {"a<b>bc</b>d", {{0, 2}}, "XaY<b>XbYc</b>d"},
      // A range ending where a run starts closes before it; one starting there opens after it.
      {"ab<i>cd", {{0, 2}}, "XabY<i>cd"},
      {"ab<i>cd", {{2, 4}}, "ab<i>XcdY"},
      // Crossing a run of several tags.
      {"ab<i><u>cd", {{1, 3}}, "aXbY<i><u>XcYd"},
      // A preset opening followed by another tag is one run, not a pair.
      {"<preset id='x'><i>ab</preset>c", {{1, 3}}, "<preset id='x'><i>aXbY</preset>XcY"},
      // No tags at all.
      {"hello world", {{6, 11}, {0, 5}}, "XhelloY XworldY"},
      // Equal starts and ends: the later (shorter) one goes inside.
      {"abcd", {{0, 4}, {0, 2}, {2, 4}}, "XXabYXcdYY"},
      // Partly overlapping ranges of one length close and reopen around each other.
      {"abcd", {{0, 2}, {1, 3}}, "XaXbYYXcYd"},
      // Out-of-range positions are clamped; an empty range keeps both tags together.
      {"ab", {{-5, 99}}, "XabY"},
      {"ab", {{1, 1}}, "aXYb"},
  };
  for (const Case& c : cases) EXPECT_EQ(render(c.markup, c.ranges), c.expected) << c.markup;
  // One object reset line after line, as the highlight table keeps it, renders each the same:
  // nothing of a line before, longer or shorter, stays in the next.
  TagMgr reused;
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      reused.reset(c.markup);
      for (const Range& r : c.ranges) reused.addTag(r.start, "X", r.end, "Y");
      EXPECT_EQ(reused.render(), c.expected) << c.markup;
    }
  }
}

TEST(TagMgrTest, ManyRangesOnOneLineCostNoMoreThanTheirTags) {
  // One range per character and one over the whole line, across a line full of tags: every
  // tag of the output comes from a range start, end or crossing, nothing more.
  std::string markup;
  for (int i = 0; i < 200; ++i) markup += i % 10 == 0 ? "<i>a" : "a";
  TagMgr tags(markup);
  for (int i = 0; i < 200; ++i) tags.addTag(i, "[", i + 1, "]");
  tags.addTag(0, "{", 200, "}");
  const std::string out = tags.render();
  EXPECT_EQ(std::count(out.begin(), out.end(), '['), 200);
  EXPECT_EQ(std::count(out.begin(), out.end(), ']'), 200);
  // The whole-line range closes and reopens around each of the 19 runs inside it.
  EXPECT_EQ(std::count(out.begin(), out.end(), '{'), 20);
  EXPECT_EQ(std::count(out.begin(), out.end(), '}'), 20);
}

}  // namespace
}  // namespace kestrane
