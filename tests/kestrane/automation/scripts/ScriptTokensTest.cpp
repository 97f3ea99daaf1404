/*
 * Pins the compact script coding from both sides: plain lines to tokens, tokens back to lines, the
 * line-end clean-up that encoding relies on, and the faults of decoding. Encoding and decoding are
 * checked against the same table, so a change to one that the other does not follow fails here. A
 * decoding result carries text and error together, because text decoded before a fault is still
 * used.
 */
#include <gtest/gtest.h>

#include "kestrane/automation/scripts/ScriptTokens.h"

namespace kestrane {
namespace {

TEST(ScriptTokensTest, EncodingAndDecodingAreExactInverses) {
  struct Case {
    const char* plain;
    const char* tokens;
  };
  // A whole move line becomes one letter and a leading "put " becomes L; other text stands between
  // a backslash and a backslash with a dot. A backslash inside is doubled, and a blank line is an
  // empty literal. "move northwest" has no letter, so it is spelled out.
  const Case cases[] = {
      {"move n\r\nput get coin\r\nsay hi\r\n", "AL\\get coin\\.\\say hi\\."},
      {"move n\r\nmove ne\r\nmove e\r\nmove se\r\nmove s\r\nmove sw\r\nmove w\r\nmove nw\r\nmove out\r\nmove "
       "up\r\nmove down\r\n",
       "ABCDEFGHIJK"},
      {"a\\b\\\\c\r\n", "\\a\\\\b\\\\\\\\c\\."},
      {"\r\n\r\nx\r\n", "\\\\.\\\\.\\x\\."},
      {"put \r\n", "L\\\\."},
      {"put ", "L"},
      {"", ""},
      {"move northwest\r\n", "\\move northwest\\."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(encodeScriptTokens(c.plain), c.tokens) << c.plain;
    const ScriptTokenResult decoded = decodeScriptTokens(c.tokens);
    EXPECT_TRUE(decoded.ok()) << decoded.error;
    EXPECT_EQ(decoded.text, c.plain);
  }
  // A last line without its line end comes back with one.
  EXPECT_EQ(decodeScriptTokens(encodeScriptTokens("move n")).text, "move n\r\n");
  // Bytes of every value survive.
  std::string all;
  for (int b = 1; b < 256; ++b) {
    // CR and LF are left out because a lone one would come back as CR LF and spoil the comparison.
    if (b != '\r' && b != '\n') all += static_cast<char>(b);
  }
  all += "\r\n";
  EXPECT_EQ(decodeScriptTokens(encodeScriptTokens(all)).text, all);
}

TEST(ScriptTokensTest, LineEndsOfAnyKindBecomeOneCrLf) {
  EXPECT_EQ(normalizeLineEnds("a\rb\nc\r\nd\n\re"), "a\r\nb\r\nc\r\nd\r\ne");
  EXPECT_EQ(normalizeLineEnds("a\r\rb\n\nc"), "a\r\n\r\nb\r\n\r\nc");
  // CR LF is taken as a pair first, so the CR left over counts as a second line end.
  EXPECT_EQ(normalizeLineEnds("a\r\n\rb"), "a\r\n\r\nb");
  EXPECT_EQ(encodeScriptTokens("move n\nput x\rsay y"), "AL\\x\\.\\say y\\.");
}

TEST(ScriptTokensTest, FaultsSayWhereAndKeepWhatWasDecodedBefore) {
  struct Case {
    const char* tokens;
    const char* text;
    const char* error;
  };
  // Positions count from 1. A missing end marker is reported where the literal starts, at 2 for
  // the one after A, and its partial text is dropped. In the last row position 4 is the inner
  // backslash: it goes, the x after it stays.
  const Case cases[] = {
      {"M", "", "token not found at 1"},
      {"AB?C", "move n\r\nmove ne\r\n", "token not found at 3"},
      {"A\\abc", "move n\r\n", "token format error (missing end marker) at 2"},
      {"\\abc\\", "", "token format error (missing end marker) at 1"},
      // A bad character after a backslash is dropped and decoding goes on.
      {"\\ab\\xcd\\.A", "abxcd\r\nmove n\r\n", "token format error (bad character after backslash) at 4"},
  };
  for (const Case& c : cases) {
    const ScriptTokenResult decoded = decodeScriptTokens(c.tokens);
    EXPECT_EQ(decoded.text, c.text) << c.tokens;
    EXPECT_EQ(decoded.error, c.error) << c.tokens;
  }
}

}  // namespace
}  // namespace kestrane
