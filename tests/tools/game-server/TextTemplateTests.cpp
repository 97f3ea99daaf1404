/*
 * Checks what a text template makes of escapes, captures, clock sums and environment variables,
 * and that a dollar is ordinary text when fills are off. Most cases go through render(), which
 * parses and renders in one step with the clock at 500. The last test covers the readable form of
 * raw bytes.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include "tools/game-server/TextTemplate.h"

namespace gameserver {
namespace {

// A text that does not parse is reported with its message and gives an empty string, so the
// remaining cases of a table still run.
std::string render(std::string_view source, const std::vector<std::string>& captures = {}) {
  auto parsed = TextTemplate::parse(source, {});
  if (auto* message = std::get_if<std::string>(&parsed)) {
    ADD_FAILURE() << source << ": " << *message;
    return {};
  }
  return std::get<TextTemplate>(parsed).render(captures, 500);
}

TEST(TextTemplate, FillsCapturesAndTheClock) {
  const std::vector<std::string> captures{"<c>say a&b", "a&b"};
  struct Case {
    const char* source;
    const char* expected;
  };
  // "$$" is taken before a capture is looked for, so "$$1" gives a dollar and the digit 1, not
  // capture 1.
  const Case cases[] = {
      {"$0|$1|${1}", "<c>say a&b|a&b|a&b"},
      {"${1:xml}", "a&amp;b"},
      {"$2 and ${12}", " and "},  // captures the line does not have are empty
      {"${time} ${time+3} ${time-2}", "500 503 498"},
      {"$$1 costs $$", "$1 costs $"},
      {"\\\\ \\t\\r\\n \\x1c\\x7F", "\\ \t\r\n \x1C\x7F"},
  };
  for (const Case& c : cases) EXPECT_EQ(render(c.source, captures), c.expected) << c.source;
}

TEST(TextTemplate, EnvironmentFillsAreReadAsTheTextIsAndFallBackWhenUnset) {
  ::setenv("GAME_SERVER_TEST_HOST", "127.0.0.1:8123", 1);
  ::unsetenv("GAME_SERVER_TEST_UNSET");
  ::setenv("GAME_SERVER_TEST_EMPTY", "", 1);
  EXPECT_EQ(render("${env:GAME_SERVER_TEST_HOST}/tips/${env:GAME_SERVER_TEST_HOST:-x}"),
            "127.0.0.1:8123/tips/127.0.0.1:8123");
  EXPECT_EQ(render("[${env:GAME_SERVER_TEST_UNSET}] ${env:GAME_SERVER_TEST_UNSET:-portal.example}"),
            "[] portal.example");
  // The text after ":-" stands in for a variable that is set but empty, as it does for an unset
  // one.
  EXPECT_EQ(render("${env:GAME_SERVER_TEST_EMPTY:-fallback}"), "fallback");
  ::unsetenv("GAME_SERVER_TEST_HOST");
  ::unsetenv("GAME_SERVER_TEST_EMPTY");
}

TEST(TextTemplate, WithoutFillsADollarIsPlain) {
  auto parsed = TextTemplate::parse("$1 ${time}", {.fills = false});
  ASSERT_TRUE(std::holds_alternative<TextTemplate>(parsed));
  EXPECT_EQ(std::get<TextTemplate>(parsed).plainText(), "$1 ${time}");
}

// A quote and a backslash get a backslash; control bytes, the newline among them, and bytes above
// ASCII become \x with two capital hex digits.
TEST(TextTemplate, QuotesBytesReadably) { EXPECT_EQ(quoted("a\"b\\c\x1C\xE9\n"), "\"a\\\"b\\\\c\\x1C\\xE9\\x0A\""); }

}  // namespace
}  // namespace gameserver
