#include <gtest/gtest.h>

#include "kestrane/platform/TextCase.h"
#include "kestrane/platform/TextCodec.h"

namespace kestrane::platform {
namespace {

std::string allBytes() {
  std::string s;
  for (int i = 0; i < 256; ++i) s += static_cast<char>(i);
  return s;
}

TEST(TextCodec, EveryByteSurvivesBothRoundTrips) {
  const std::string bytes = allBytes();
  EXPECT_EQ(fromUtf8(toUtf8(bytes)), bytes);
  EXPECT_EQ(fromUtf16(toUtf16(bytes)), bytes);
}

TEST(TextCodec, HighBytesAreWindows1252NotLatin1) {
  EXPECT_EQ(toUtf8("\x80"), "\xE2\x82\xAC");  // euro sign
  EXPECT_EQ(toUtf8("\x9F"), "\xC5\xB8");      // Y diaeresis
  EXPECT_EQ(toUtf8("caf\xE9"), "caf\xC3\xA9");
  EXPECT_EQ(toUtf16("\x93q\x94"), u"\u201Cq\u201D");
  EXPECT_EQ(fromUtf16(u"\u2014\u00FF"), "\x97\xFF");
}

TEST(TextCodec, WhatTheCodePageCannotHoldBecomesQuestionMark) {
  struct Case {
    const char* utf8;
    const char* bytes;
  } cases[] = {
      {"\xE6\x97\xA5x", "?x"},    // a CJK character
      {"\xF0\x9F\x98\x80", "?"},  // outside the BMP: one character, one "?"
      {"a\xC3", "a?"},            // truncated sequence
      {"\xC0\xAF", "??"},         // overlong form
      {"\xED\xA0\x80", "???"},    // encoded surrogate
      {"\x80z", "?z"},            // stray continuation byte
  };
  for (const auto& c : cases) EXPECT_EQ(fromUtf8(c.utf8), c.bytes) << c.utf8;
  EXPECT_EQ(fromUtf16(u"\U0001F600!"), "?!");
  EXPECT_EQ(fromUtf16(std::u16string(1, char16_t(0xD800)) + u"x"), "?x");  // lone surrogate
}

TEST(TextCase, FollowsTheCodePageTable) {
  EXPECT_EQ(toUpperBytes("abz\xE0\xFE\x9A\x9C\x9E\xFF"), "ABZ\xC0\xDE\x8A\x8C\x8E\x9F");
  EXPECT_EQ(toLowerBytes("ABZ\xC0\xDE\x8A\x8C\x8E\x9F"), "abz\xE0\xFE\x9A\x9C\x9E\xFF");
  // Division and multiplication signs, sharp s and micro sign have no partner in the page.
  EXPECT_EQ(toUpperBytes("\xF7\xDF\xB5"), "\xF7\xDF\xB5");
  EXPECT_EQ(toLowerBytes("\xD7"), "\xD7");
}

TEST(TextCase, ComparesWithoutCase) {
  EXPECT_TRUE(equalsNoCase("Caf\xC9", "cAF\xE9"));
  EXPECT_FALSE(equalsNoCase("abc", "abcd"));
  EXPECT_LT(compareNoCase("apple", "BANANA"), 0);
  EXPECT_GT(compareNoCase("b", "A"), 0);
  EXPECT_LT(compareNoCase("ab", "AB\xE9"), 0);
  // Bytes compare unsigned: high letters sort after ASCII.
  EXPECT_GT(compareNoCase("\xE9", "z"), 0);
}

}  // namespace
}  // namespace kestrane::platform
