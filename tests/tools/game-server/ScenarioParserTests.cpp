/*
 * Feeds scenario texts to the parser and compares the steps, rules, blocks and errors that come
 * back, without running a session. Texts meant to be valid go through parsed(), which turns a
 * parse error into a test failure, and written() renders an action's text at the fixed time 1000
 * so that fills can be compared exactly. Tests of refusals call the parser directly and look at
 * the line and message of the ParseError. The last tests read files from the source tree, so
 * changes to the demo world or the format description can fail them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tools/game-server/ScenarioParser.h"

namespace gameserver {
namespace {

// The name "t.scn" only labels the text; no such file is opened. On a parse error the failure is
// recorded and an empty Scenario returned, as a function with a result cannot use ASSERT. Check
// the sizes before indexing where a failed parse should end the test cleanly.
Scenario parsed(std::string_view text) {
  auto result = parseScenario(text, "t.scn");
  if (auto* error = std::get_if<ParseError>(&result)) {
    ADD_FAILURE() << error->message;
    return Scenario();
  }
  // Moves the scenario out of the variant, which is a local about to go away.
  return std::move(std::get<Scenario>(result));
}

// The captures are numbered as in a regular expression: index 0 is the whole match and $1 reads
// index 1, hence the empty first entry where a test passes some.
std::string written(const Action& action, const std::vector<std::string>& captures = {}) {
  return action.text.render(captures, 1000);
}

TEST(ScenarioParser, ReadsScriptRulesAndBlocksWithTheirLines) {
  const Scenario scenario = parsed(
      "# a comment\r\n"
      "send Hello\r\n"
      "send-part <mode id=\"GAME\"/>\\x1CBVq   \r\n"
      "    send\n"
      "send  two blanks\n"
      "send-split 250 <pushStream id=\"thou\\|ghts\"/>\n"
      "timeout 500\n"
      "expect <c>key\n"
      "expect-match (?i)<C>/FE:(.*)\n"
      "wait 40\n"
      "goto quay\n"
      "show prompt\n"
      "close\n"
      "\n"
      "  in quay,pier on ^<c>look$\n"
      "    show prompt\n"
      "  end\n"
      "on ^<c>say (.*)$\n"
      "  send You say, \"${1:xml}\" at ${time+3}\n"
      "  goto pier\n"
      "end\n"
      "block prompt\n"
      "  send <prompt time=\"${time}\">&gt;</prompt>\n"
      "end");
  // Comments, blank lines and "timeout" make no step, and "send-split" makes three: four sends,
  // three from the split, two expectations, then wait, goto, show and close give 13.
  ASSERT_EQ(scenario.script.size(), 13u);
  EXPECT_EQ(scenario.name, "t.scn");
  const auto& s = scenario.script;
  EXPECT_EQ(s[0].line, 2);
  EXPECT_EQ(written(s[0].action), "Hello\n");
  // The literal is broken after \x1C because a C++ hex escape takes every hex digit that follows
  // and would swallow the B. The scenario's own \x takes exactly two digits. No LF is expected, as
  // "send-part" leaves the line open.
  EXPECT_EQ(written(s[1].action),
            "<mode id=\"GAME\"/>\x1C"
            "BVq")
      << "trailing blanks are dropped";
  // A bare "send" still sends an empty line.
  EXPECT_EQ(written(s[2].action), "\n");
  EXPECT_EQ(written(s[3].action), " two blanks\n") << "one blank separates the keyword";
  // The split send: a write, the pause, the rest of the line.
  EXPECT_EQ(written(s[4].action), "<pushStream id=\"thou");
  EXPECT_EQ(s[5].kind, Step::Kind::Wait);
  EXPECT_EQ(s[5].waitMillis, 250);
  EXPECT_EQ(written(s[6].action), "ghts\"/>\n");
  // The last part of a split carries the line of its directive.
  EXPECT_EQ(s[6].line, 6);
  ASSERT_EQ(s[7].kind, Step::Kind::Expect);
  EXPECT_FALSE(s[7].expected.isPattern);
  EXPECT_EQ(s[7].expected.text, "<c>key");
  // The value comes from the "timeout 500" line above the expectation.
  EXPECT_EQ(s[7].expected.timeoutMillis, 500);
  EXPECT_TRUE(s[8].expected.isPattern);
  EXPECT_TRUE(s[8].expected.matches("<c>/fe:KESTRANE")) << "(?i) ignores case";
  EXPECT_EQ(s[9].waitMillis, 40);
  EXPECT_EQ(s[10].action.kind, Action::Kind::Goto);
  EXPECT_EQ(s[11].action.kind, Action::Kind::Show);
  EXPECT_EQ(s[12].action.kind, Action::Kind::Close);

  ASSERT_EQ(scenario.rules.size(), 2u);
  EXPECT_EQ(scenario.rules[0].states, (std::vector<std::string>{"quay", "pier"}));
  // The rule is placed at the line that opens it, and its indentation does not matter.
  EXPECT_EQ(scenario.rules[0].line, 15);
  EXPECT_TRUE(scenario.rules[1].states.empty());
  // ":xml" escapes the capture, so "a<b" becomes "a&lt;b", and ${time+3} gives 1000 + 3 = 1003.
  EXPECT_EQ(written(scenario.rules[1].actions[0], {"", "a<b"}), "You say, \"a&lt;b\" at 1003\n");
  ASSERT_EQ(scenario.blocks.count("prompt"), 1u);
  EXPECT_EQ(written(scenario.blocks.at("prompt").actions[0]), "<prompt time=\"1000\">&gt;</prompt>\n");
}

// A timeout applies from its line on: the expectation before it keeps the default, the one after
// it gets 20.
TEST(ScenarioParser, ExpectationsWaitTheDefaultTimeUnlessTold) {
  const Scenario scenario = parsed("expect a\ntimeout 20\nexpect b\n");
  EXPECT_EQ(scenario.script[0].expected.timeoutMillis, kDefaultTimeoutMillis);
  EXPECT_EQ(scenario.script[1].expected.timeoutMillis, 20);
}

// In a "send" a '$' starts a capture or a fill, but here "$5" stays as it is. Escapes still work:
// \x41 is 'A', which makes "Anna".
TEST(ScenarioParser, ExactExpectationsTakeDollarSignsLiterally) {
  const Scenario scenario = parsed("expect <c>give $5 to \\x41nna\n");
  EXPECT_EQ(scenario.script[0].expected.text, "<c>give $5 to Anna");
}

TEST(ScenarioParser, ReportsEachErrorWithItsLine) {
  // A faulty text, the line that has to be blamed, and a part of the message.
  struct Case {
    const char* text;
    int line;
    const char* message;
  };
  const Case cases[] = {
      {"send a\nsned b\n", 2, "unknown directive \"sned\""},
      {"wait soon\n", 1, "wait needs a whole number of milliseconds"},
      {"wait 99999999999\n", 1, "wait needs a whole number"},
      {"send-split 10 no marker\n", 1, "exactly one \\|"},
      {"send-split 10 a\\|b\\|c\n", 1, "exactly one \\|"},
      {"send a\\|b\n", 1, "only belongs in send-split"},
      {"on x\n  expect y\nend\n", 2, "belongs to the script"},
      {"on x\n  wait 5\nend\n", 2, "belongs to the script"},
      {"\n\non x\n  send y\n", 3, "this rule has no 'end'"},
      {"block b\n", 1, "this block has no 'end'"},
      {"send a\nend\n", 2, "end without a rule or block"},
      {"on x\non y\nend\n", 2, "before the 'end' of the one opened on line 1"},
      {"expect-match (\n", 1, "bad pattern /(/"},
      {"expect-match (a)\\1\n", 1, "bad pattern"},
      {"expect-match\n", 1, "expect-match needs a pattern"},
      {"on\n", 1, "a rule needs a pattern"},
      {"in quay look\n", 1, "in STATE on PATTERN"},
      {"in qu ay on x\nend\n", 1, "a state name"},
      {"goto quay\nsend a\nshow nothing\n", 3, "no block named nothing"},
      {"block a\n  show b\nend\nblock b\n  show a\nend\n", 1, "block a shows itself (a -> b -> a)"},
      {"block a\n  show a\nend\n", 1, "block a shows itself"},
      {"block a\nend\nblock a\nend\n", 3, "block a is already defined on line 1"},
      {"send x\nin nowhere on ^x$\nend\n", 2, "no \"goto nowhere\" enters state nowhere"},
      {"on ^(a)(b)$\n  send $3\nend\n", 2, "the pattern does not have (it has 2)"},
      {"send $1\n", 1, "only the replies of a rule have captures"},
      {"send a\\q\n", 1, "unknown escape \\q"},
      {"send a\\x1\n", 1, "\\x needs two hexadecimal digits"},
      {"send a\\\n", 1, "lone '\\'"},
      {"send ${foo}\n", 1, "unknown fill ${foo}"},
      {"send ${time\n", 1, "no closing '}'"},
      {"send 5$\n", 1, "lone '$'"},
      {"send $x\n", 1, "must be followed by a digit"},
      {"show\n", 1, "show needs a name"},
      {"goto a b\n", 1, "goto needs a name"},
      {"close now\n", 1, "close takes nothing"},
  };
  for (const Case& c : cases) {
    auto result = parseScenario(c.text, "bad.scn");
    // Ends the test at the first text that parses, since std::get would throw there. The checks
    // below are not fatal, so a wrong line or message does not hide the later cases.
    ASSERT_TRUE(std::holds_alternative<ParseError>(result)) << c.text;
    const ParseError& error = std::get<ParseError>(result);
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_EQ(error.message.rfind("bad.scn:" + std::to_string(c.line) + ": ", 0), 0u) << error.message;
    EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
  }
}

TEST(ScenarioParser, RefusesBlocksNestedTooDeep) {
  std::string text;
  // A chain in which b0 shows b1 and so on up to b40, which is 41 blocks deep. The last one is
  // defined separately so that the chain has no missing name, which would be an error of its own.
  for (int i = 0; i < 40; ++i) text += "block b" + std::to_string(i) + "\n  show b" + std::to_string(i + 1) + "\nend\n";
  text += "block b40\nend\n";
  auto result = parseScenario(text, "deep.scn");
  ASSERT_TRUE(std::holds_alternative<ParseError>(result));
  EXPECT_NE(std::get<ParseError>(result).message.find("more than 32 deep"), std::string::npos);
}

TEST(ScenarioParser, RefusesBlocksThatWouldSendWithoutEnd) {
  // Each block shows the one below it ten times: 10^6 lines from one show, though only 6 deep.
  std::string text = "block b6\n  send x\nend\n";
  // Built from the bottom up: b5 sends 10 lines, b4 100, and b1 exactly the permitted 100000, so
  // b0 is the one that goes over.
  for (int i = 5; i >= 0; --i) {
    text += "block b" + std::to_string(i) + "\n";
    for (int k = 0; k < 10; ++k) text += "  show b" + std::to_string(i + 1) + "\n";
    text += "end\n";
  }
  auto blocks = parseScenario(text, "wide.scn");
  ASSERT_TRUE(std::holds_alternative<ParseError>(blocks));
  EXPECT_NE(std::get<ParseError>(blocks).message.find("would send more than 100000 lines at once"), std::string::npos);

  // Here the block alone is fine with 1000 lines, and the rule is over the limit: 101 shows make
  // 101000 lines, while 100 would just reach it.
  std::string rule = "block b1\n";
  for (int k = 0; k < 1000; ++k) rule += "  send x\n";
  rule += "end\non ^go$\n";
  for (int k = 0; k < 101; ++k) rule += "  show b1\n";
  rule += "end\n";
  auto rules = parseScenario(rule, "rule.scn");
  ASSERT_TRUE(std::holds_alternative<ParseError>(rules));
  EXPECT_NE(std::get<ParseError>(rules).message.find("this rule would send more than"), std::string::npos);
}

TEST(ScenarioParser, AnUnreadableFileIsNamedWithoutALine) {
  auto result = loadScenario("/nonexistent/world.scn");
  ASSERT_TRUE(std::holds_alternative<ParseError>(result));
  EXPECT_EQ(std::get<ParseError>(result).line, 0);
  EXPECT_EQ(std::get<ParseError>(result).message.rfind("/nonexistent/world.scn: cannot read", 0), 0u);
}

TEST(ScenarioParser, TheDemoWorldParses) {
  auto result = loadScenario(KESTRANE_SOURCE_DIR "/tools/game-server/demo/saltmere.scn");
  // FAIL() returns from the test, so std::get below is reached only with a Scenario.
  if (auto* error = std::get_if<ParseError>(&result)) FAIL() << error->message;
  const Scenario& world = std::get<Scenario>(result);
  EXPECT_GT(world.rules.size(), 40u);
  EXPECT_EQ(world.blocks.count("prompt"), 1u);
}

TEST(ScenarioParser, TheExampleOfTheFormatDescriptionParses) {
  std::ifstream in(KESTRANE_SOURCE_DIR "/tools/game-server/SCENARIO-FORMAT.md");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t example = text.find("## Example");
  ASSERT_NE(example, std::string::npos);
  // Takes the first fenced block after the heading; the 4 steps over the three backquotes and
  // their LF, so the text starts with the example's first line.
  const std::size_t start = text.find("```\n", example) + 4;
  const std::size_t end = text.find("```", start);
  const Scenario scenario = parsed(text.substr(start, end - start));
  // Tied to the example in the description: adding or removing a rule there means changing this
  // number.
  EXPECT_EQ(scenario.rules.size(), 4u);
}

}  // namespace
}  // namespace gameserver
