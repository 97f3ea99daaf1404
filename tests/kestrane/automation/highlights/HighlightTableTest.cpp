#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "kestrane/automation/highlights/HighlightTable.h"

namespace kestrane {
namespace {

using Opt = std::optional<std::string>;
constexpr std::uint32_t kLine = HighlightEntry::kEntireLine, kCase = HighlightEntry::kIgnoreCase,
                        kPartial = HighlightEntry::kMatchPartial, kName = HighlightEntry::kNameEntry,
                        kIgnore = HighlightEntry::kIgnoreEntry;

const Opt kRed = std::string("#FF0000");

HighlightResult markUp(const HighlightTable& table, const std::string& line) {
  HighlightResult result;
  table.apply(line, result);
  return result;
}

TEST(HighlightTableTest, WordEdgesCaseAndPartialMatches) {
  struct Case {
    const char* text;
    std::uint32_t flags;
    const char* line;
    const char* expected;  // the marked-up line
  };
  const Case cases[] = {
      {"Bob", 0, "Bob waves.", "<span color='#FF0000'>Bob</span> waves."},
      {"Bob", 0, "(Bob)", "(<span color='#FF0000'>Bob</span>)"},
      {"Bob", 0, "Bobby waves", "Bobby waves"},
      {"Bob", 0, "SirBob", "SirBob"},
      {"Bob", kPartial, "Bobby", "<span color='#FF0000'>Bob</span>by"},
      {"Bob", 0, "bob", "bob"},
      {"Bob", kCase, "BOB, Bob and bob",
       "<span color='#FF0000'>BOB</span>, <span color='#FF0000'>Bob</span> and "
       "<span color='#FF0000'>bob</span>"},
      // A text that begins or ends with a non-word character may touch a word.
      {"!go", 0, "x!go", "x<span color='#FF0000'>!go</span>"},
      // The entry runs past the end of the line.
      {"waves", 0, "Bob wav", "Bob wav"},
      {"you see Bob", kLine, "you see Bob", "<span color='#FF0000'>you see Bob</span>"},
  };
  for (const Case& c : cases) {
    HighlightTable table;
    table.add(c.text, kRed, std::nullopt, std::nullopt, c.flags);
    const HighlightResult r = markUp(table, c.line);
    EXPECT_EQ(r.markedUp, c.expected) << c.text << " in " << c.line;
    EXPECT_EQ(r.plainText, c.line);
  }
}

TEST(HighlightTableTest, ColorsMakeTheSpanAndBreakNoMarkup) {
  struct Case {
    Opt color, background;
    const char* expected;
  };
  const Case cases[] = {
      {std::string("transparent"), std::string("#000080"), "<span bgcolor='#000080'>x</span>"},
      {std::string("transparent"), std::string("transparent"), "<span>x</span>"},
      {std::string("@3"), std::nullopt, "<span color='@3'>x</span>"},
      // Settings values cannot end the attribute or open a tag.
      {std::string("red' onclick='x"), std::string("<b>"),
       "<span color='red&apos; onclick=&apos;x' bgcolor='&lt;b&gt;'>x</span>"},
      // No colour at all: the line is unchanged, the flags still count.
      {std::nullopt, std::nullopt, "x"},
  };
  for (const Case& c : cases) {
    HighlightTable table;
    table.add("x", c.color, c.background, std::nullopt, kName);
    const HighlightResult r = markUp(table, "x");
    EXPECT_EQ(r.markedUp, c.expected);
    EXPECT_EQ(r.flags, kName);
  }
}

TEST(HighlightTableTest, FlagsOfEveryMatchAndTheLastSound) {
  HighlightTable table;
  table.add("Bob", std::nullopt, std::nullopt, std::string("bob.wav"), kName | kCase);
  table.add("spam", std::nullopt, std::nullopt, std::nullopt, kIgnore);
  table.add("waves", std::nullopt, std::nullopt, std::string("wave.wav"), kLine);
  HighlightResult r = markUp(table, "bob waves spam");
  EXPECT_EQ(r.flags, kName | kCase | kIgnore | kLine);
  EXPECT_EQ(r.sound, "wave.wav");
  EXPECT_EQ(r.markedUp, "bob waves spam");

  // Without a match the sound is left as the caller set it and the flags are 0.
  r.sound = "before";
  table.apply("nothing here", r);
  EXPECT_EQ(r.flags, 0u);
  EXPECT_EQ(r.sound, "before");
  EXPECT_EQ(r.markedUp, "nothing here");

  EXPECT_EQ(markUp(HighlightTable(), "<b>any</b> line").markedUp, "<b>any</b> line");
}

TEST(HighlightTableTest, EntriesSharingAFoldedPrefixAreEachConfirmedOnTheirOwn) {
  HighlightTable letters;
  letters.add("!", kRed, std::nullopt, std::nullopt, kPartial);
  letters.add("a", std::string("#00FF00"), std::nullopt, std::nullopt, kPartial);
  EXPECT_EQ(letters.findCandidates("a!").size(), 4u);  // each slot proposes both one-letter entries
  EXPECT_EQ(markUp(letters, "a!").markedUp, "<span color='#00FF00'>a</span><span color='#FF0000'>!</span>");

  HighlightTable words;
  words.add("swordfish", kRed, std::nullopt, std::nullopt, 0);
  words.add("swordsman", std::string("#0000FF"), std::nullopt, std::nullopt, 0);
  EXPECT_EQ(words.findCandidates("swordsman").size(), 2u);
  EXPECT_EQ(markUp(words, "the swordsman").markedUp, "the <span color='#0000FF'>swordsman</span>");
  EXPECT_EQ(markUp(words, "SWORDSMAN").markedUp, "SWORDSMAN");
}

TEST(HighlightTableTest, EntitiesMatchWholeAndNeverInside) {
  HighlightTable table;
  table.add("R&amp;D", kRed, std::nullopt, std::nullopt, 0);  // "R&D" as the settings escape it
  table.add("amp", kRed, std::nullopt, std::nullopt, kPartial);
  table.add("lt", kRed, std::nullopt, std::nullopt, kPartial | kCase);
  table.add("&quot;", std::string("#00FF00"), std::nullopt, std::nullopt, kPartial);
  EXPECT_EQ(markUp(table, "R&amp;D &lt;grr&gt;").markedUp, "<span color='#FF0000'>R&amp;D</span> &lt;grr&gt;");
  EXPECT_EQ(markUp(table, "say &quot;lt&quot;").markedUp,
            "say <span color='#00FF00'>&quot;</span><span color='#FF0000'>lt</span><span "
            "color='#00FF00'>&quot;</span>");
  // An ampersand that starts no entity is plain text.
  EXPECT_EQ(markUp(table, "amp & lt;").markedUp, "<span color='#FF0000'>amp</span> & <span color='#FF0000'>lt</span>;");
}

TEST(HighlightTableTest, SpansNestWithTheLinesOwnTags) {
  HighlightTable table;
  table.add("guard", kRed, std::nullopt, std::nullopt, 0);
  table.add("town guard", std::string("#00FF00"), std::nullopt, std::nullopt, 0);
  table.add("arrives", std::string("#0000FF"), std::nullopt, std::nullopt, kLine);
  // The whole-line span closes before each tag it crosses and opens again after it; the
  // shorter spans nest inside the longer ones.
  const std::string line = "A <a exist='1' noun='guard'>town guard</a> arrives.";
  EXPECT_EQ(markUp(table, line).markedUp,
            "<span color='#0000FF'>A </span><a exist='1' noun='guard'><span color='#0000FF'><span "
            "color='#00FF00'>town <span color='#FF0000'>guard</span></span></span></a><span color='#0000FF'> "
            "arrives.</span>");
  // A bold pair is a range of its own: a wider span takes it inside.
  EXPECT_EQ(markUp(table, "the town<b> guard</b>").markedUp,
            "the <span color='#00FF00'>town<b> <span color='#FF0000'>guard</span></b></span>");
  // A shorter pair that only overlaps a span is closed and opened again around the span's tag.
  EXPECT_EQ(markUp(table, "<b>the town</b> guard").markedUp,
            "<b>the </b><span color='#00FF00'><b>town</b> <span color='#FF0000'>guard</span></span>");
}

TEST(HighlightTableTest, ClearEmptiesTheTableForANewFill) {
  HighlightTable table;
  table.add("Bob", kRed, std::nullopt, std::nullopt, 0);
  table.add("", kRed, std::nullopt, std::nullopt, 0);  // not filed
  EXPECT_EQ(table.size(), 1u);
  table.clear();
  EXPECT_EQ(table.size(), 0u);
  EXPECT_EQ(markUp(table, "Bob").markedUp, "Bob");
  table.add("Bob", kRed, std::nullopt, std::nullopt, 0);
  EXPECT_EQ(markUp(table, "Bob").markedUp, "<span color='#FF0000'>Bob</span>");
}

}  // namespace
}  // namespace kestrane
