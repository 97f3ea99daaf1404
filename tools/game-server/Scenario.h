#pragma once
// A scenario as the game server plays it: the script (steps in order), the rules that answer
// the client's lines, and the named blocks that rules and script show. SCENARIO-FORMAT.md
// describes the text it is read from.
#include <map>
#include <regex>
#include <string>
#include <variant>
#include <vector>

#include "tools/game-server/TextTemplate.h"

namespace gameserver {

// A pattern that a whole line must match, with its source for messages.
struct LinePattern {
  std::string source;
  std::regex regex;

  // Compiles source (ECMAScript); the message says what is wrong otherwise.
  static std::variant<LinePattern, std::string> compile(const std::string& source);
  // Whether the whole line matches; captures gets the groups ($0 = the line).
  bool matches(const std::string& line, std::vector<std::string>* captures = nullptr) const;
};

// Something done at once, by the script, a rule or a block.
struct Action {
  enum class Kind { Write, Show, Goto, Close, Fail };
  Kind kind = Kind::Write;
  TextTemplate text;  // Write: the bytes, with the line end when there is one
  std::string name;   // Show: the block; Goto: the state; Fail: the message
  int line = 0;
};

struct Expectation {
  bool isPattern = false;
  std::string text;     // an exact line
  LinePattern pattern;  // or a pattern
  int timeoutMillis = 0;

  bool matches(const std::string& line) const { return isPattern ? pattern.matches(line) : line == text; }
  // "\"<c>look\"" or "a line matching /<c>.*/".
  std::string describe() const;
};

struct Step {
  enum class Kind { Act, Wait, Expect };
  Kind kind = Kind::Act;
  Action action;         // Act
  int waitMillis = 0;    // Wait
  Expectation expected;  // Expect
  int line = 0;
};

struct Rule {
  std::vector<std::string> states;  // the rule answers only in these; empty: in every state
  LinePattern pattern;
  std::vector<Action> actions;
  int line = 0;
};

struct Block {
  std::vector<Action> actions;
  int line = 0;
};

struct Scenario {
  std::string name;  // the file as messages name it
  std::vector<Step> script;
  std::vector<Rule> rules;
  std::map<std::string, Block> blocks;
};

}  // namespace gameserver
