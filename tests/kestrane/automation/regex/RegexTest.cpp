#include <gtest/gtest.h>

#include "kestrane/automation/regex/Regex.h"

namespace kestrane {
namespace {

TEST(RegexTest, SearchesAnywhereAndAnchorsAtLineStarts) {
  const Regex comment("^\\s*[;#]");
  EXPECT_TRUE(comment.matches("  ; a comment"));
  EXPECT_TRUE(comment.matches("#x"));
  EXPECT_FALSE(comment.matches("say ;"));
  // "^" also matches after a line end inside the text.
  EXPECT_TRUE(Regex("^b:\\s*$").matches("a\r\nb:\r\nc"));
}

TEST(RegexTest, TheLetterIAnywhereInTheFlagsIgnoresCase) {
  EXPECT_TRUE(Regex("abc", "i").matches("xABCx"));
  EXPECT_TRUE(Regex("abc", "xi").matches("ABC"));
  EXPECT_FALSE(Regex("abc", "").matches("ABC"));
  EXPECT_FALSE(Regex("abc", "x").matches("ABC"));
}

TEST(RegexTest, AHitGivesItsPlaceAndEveryGroupWithEmptyOnesForGroupsThatTookNoPart) {
  const RegexMatch hit = Regex("(a+)(x)?(b)").search("zzaab!");
  ASSERT_TRUE(hit.matched());
  EXPECT_EQ(hit.subject, "zzaab!");
  EXPECT_EQ(hit.start, 2);
  EXPECT_EQ(hit.end, 5);
  EXPECT_EQ(hit.groups, (std::vector<std::string>{"aab", "aa", "", "b"}));
  EXPECT_EQ(hit.group(3), "b");

  const RegexMatch none = Regex("q").search("abc");
  EXPECT_FALSE(none.matched());
  EXPECT_TRUE(none.groups.empty());
}

TEST(RegexTest, ReplaceSwapsEveryHitForThePlainText) {
  const Regex separators("[_\\.]");
  EXPECT_EQ(Regex::replace("a_b.c", separators, " "), "a b c");
  EXPECT_EQ(Regex::replace("abc", separators, " "), "abc");
  EXPECT_EQ(Regex::replace("", separators, " "), "");
  EXPECT_EQ(Regex::replace("..", separators, "<>"), "<><>");
}

TEST(RegexTest, FailuresOfTheEngineAndRefusedReplacementsAreRegexErrors) {
  EXPECT_THROW(Regex("a(b"), RegexError);
  EXPECT_THROW(Regex("[z-a]"), RegexError);
  const Regex separators("[_\\.]");
  try {
    Regex::replace("a_b", separators, "$1");
    FAIL();
  } catch (const RegexError& e) {
    EXPECT_STREQ(e.what(), "$ replace text not implemented.");
  }
  // An expression that hits empty text cannot be replaced: refused, not a text passed for a result.
  EXPECT_THROW(Regex::replace("abc", Regex("x*"), "-"), RegexError);
  // Boost's complexity limit on a search is an error, not a hang.
  const Regex explosive("(a*)*b");
  EXPECT_THROW(explosive.matches(std::string(40, 'a')), RegexError);
}

}  // namespace
}  // namespace kestrane
