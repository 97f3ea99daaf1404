/*
 * Turns scenario text into a Scenario in one pass over its lines, then checks what only the whole
 * text can show. Each line's keyword picks a handler that builds steps or actions, and the open
 * section decides whether an action joins the script, a rule or a block. Shows, gotos and state
 * conditions are noted with their line numbers on the way, because a name may be used before it is
 * defined. After the last line, finish() resolves those names, refuses cyclic, deep or oversized
 * shows, and hands the scenario out. The first error stops the parse.
 */
#include "tools/game-server/ScenarioParser.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace gameserver {

namespace {

// A day: longer waits are typing mistakes.
constexpr std::int64_t kLongestMillis = 86400000;
// Blocks that show blocks: deeper nesting is refused, so that showing one cannot exhaust the stack.
constexpr int kDeepestShow = 32;
// What one line of the client or one step may set off, its shows unfolded.
constexpr std::int64_t kMostActionsAtOnce = 100000;

using Error = std::optional<std::string>;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool isNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
}

// Block and state names share this rule. It admits neither commas nor blanks, which lets
// startRule() cut a state list at its commas and find " on " behind it.
bool isName(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!isNameCharacter(c)) return false;
  return true;
}

// Holds the state of one parse and serves for a single run(), as finish() moves the scenario out.
// Handlers return nothing on success or a bare message, to which run() adds the scenario's name
// and the line.
class Parser {
 public:
  explicit Parser(const std::string& name) { scenario_.name = name; }

  std::variant<Scenario, ParseError> run(std::string_view text) {
    int number = 0;
    for (std::size_t position = 0; position <= text.size();) {
      ++number;
      std::size_t end = text.find('\n', position);
      if (end == std::string_view::npos) end = text.size();
      if (Error error = parseLine(text.substr(position, end - position), number)) return fail(*error, number);
      position = end + 1;
    }
    // A section left open is reported at the line that opened it, not at the end of the text.
    if (section_ != Section::Script)
      return fail(std::string(section_ == Section::Rule ? "this rule" : "this block") + " has no 'end'", sectionLine_);
    return finish();
  }

 private:
  enum class Section { Script, Rule, Block };

  ParseError fail(const std::string& message, int line) const {
    return ParseError{scenario_.name + ":" + std::to_string(line) + ": " + message, line};
  }

  // Blanks and CRs at the line's end go before the argument is cut out, so an argument cannot end
  // in a bare blank. A '#' makes a comment only as the first character after the indentation;
  // further on it belongs to the argument.
  Error parseLine(std::string_view line, int number) {
    while (!line.empty() && (isBlank(line.back()) || line.back() == '\r')) line.remove_suffix(1);
    while (!line.empty() && isBlank(line.front())) line.remove_prefix(1);
    if (line.empty() || line.front() == '#') return std::nullopt;
    std::size_t keywordEnd = 0;
    while (keywordEnd < line.size() && !isBlank(line[keywordEnd])) ++keywordEnd;
    const std::string keyword(line.substr(0, keywordEnd));
    // Exactly one blank separates the keyword: any further blanks belong to the argument.
    const std::string_view argument = keywordEnd < line.size() ? line.substr(keywordEnd + 1) : std::string_view();

    if (keyword == "send" || keyword == "send-part") return addWrite(argument, keyword == "send", number);
    if (keyword == "show" || keyword == "goto") {
      if (!isName(argument))
        return keyword + " needs a name made of letters, digits, '_', '-' and '.'" +
               (argument.empty() ? std::string() : ", not " + quoted(argument));
      Action action;
      // The name is only checked for its characters here. Its block or state may come further
      // down, so finish() looks it up and reports a missing one at the line noted below.
      action.kind = keyword == "show" ? Action::Kind::Show : Action::Kind::Goto;
      action.name = std::string(argument);
      action.line = number;
      (keyword == "show" ? shows_ : gotos_).emplace_back(action.name, number);
      return addAction(std::move(action));
    }
    if (keyword == "close") {
      if (!argument.empty()) return std::string("close takes nothing after it");
      Action action;
      action.kind = Action::Kind::Close;
      action.line = number;
      return addAction(std::move(action));
    }
    if (keyword == "fail") {
      if (argument.empty()) return std::string("fail needs a message");
      Action action;
      action.kind = Action::Kind::Fail;
      action.name = std::string(argument);
      action.line = number;
      return addAction(std::move(action));
    }
    if (keyword == "on" || keyword == "in") return startRule(keyword, argument, number);
    if (keyword == "block") return startBlock(argument, number);
    if (keyword == "end") return endSection(argument);

    if (keyword == "send-split" || keyword == "expect" || keyword == "expect-match" || keyword == "wait" ||
        keyword == "timeout") {
      // Rules and blocks hold actions, and an action cannot pause, so whatever takes or sets time
      // is refused outside the script.
      if (section_ != Section::Script)
        return keyword + " belongs to the script, not to a rule or block (their replies are sent at once)";
      if (keyword == "send-split") return addSplitSend(argument, number);
      if (keyword == "expect" || keyword == "expect-match")
        return addExpect(argument, keyword == "expect-match", number);
      std::int64_t millis = 0;
      if (Error error = parseMillis(keyword, argument, millis)) return error;
      // A time-out adds no step. Each expectation copies the value when it is parsed, so a new one
      // holds from here down and leaves earlier expectations alone.
      if (keyword == "timeout") {
        timeoutMillis_ = static_cast<int>(millis);
      } else {
        Step step;
        step.kind = Step::Kind::Wait;
        step.waitMillis = static_cast<int>(millis);
        step.line = number;
        scenario_.script.push_back(std::move(step));
      }
      return std::nullopt;
    }
    return "unknown directive " + quoted(keyword);
  }

  // At most nine digits are read, which keeps the sum far inside int64 before the limit is tested:
  // "1500" builds 1, 15, 150, 1500. Signs, blanks and fractions fail the digit test. A value that
  // passes is at most 86400000 and fits the int that callers cast it to.
  static Error parseMillis(const std::string& keyword, std::string_view text, std::int64_t& out) {
    const std::string problem = keyword + " needs a whole number of milliseconds up to " +
                                std::to_string(kLongestMillis) + ", not " + quoted(text);
    if (text.empty() || text.size() > 9) return problem;
    out = 0;
    for (char c : text) {
      if (c < '0' || c > '9') return problem;
      out = out * 10 + (c - '0');
    }
    if (out > kLongestMillis) return problem;
    return std::nullopt;
  }

  // Sets out only when the source parses; otherwise the template's own message is passed on
  // unchanged.
  Error parseText(std::string_view source, TextTemplate::Syntax syntax, TextTemplate& out) {
    auto parsed = TextTemplate::parse(source, syntax);
    if (auto* message = std::get_if<std::string>(&parsed)) return *message;
    out = std::move(std::get<TextTemplate>(parsed));
    return std::nullopt;
  }

  // Captures belong to the rule that answers: the script has none, a rule has its groups.
  Error checkCaptures(const TextTemplate& text) const {
    const int highest = text.highestCapture();
    if (highest < 0) return std::nullopt;
    if (section_ == Section::Script)
      return "$" + std::to_string(highest) + " names a capture, and only the replies of a rule have captures";
    if (section_ == Section::Rule) {
      // The pattern is already in rule_, because startRule() opens the section only after
      // compiling it. For "(a)(b)" the count is 2, so $2 passes and $3 is refused. $0, the whole
      // line, passes even without groups.
      const auto groups = static_cast<int>(rule_.pattern.regex.mark_count());
      if (highest > groups)
        return "$" + std::to_string(highest) + " names a group that the pattern does not have (it has " +
               std::to_string(groups) + ")";
    }
    return std::nullopt;
  }

  Error addWrite(std::string_view argument, bool lineEnd, int number) {
    Action action;
    action.line = number;
    if (Error error = parseText(argument, {}, action.text)) return error;
    if (Error error = checkCaptures(action.text)) return error;
    // This LF is all that sets send apart from send-part, which leaves the line open for a later
    // write to finish.
    if (lineEnd) action.text.append(TextTemplate::literal("\n"));
    return addAction(std::move(action));
  }

  // One directive becomes three steps: "200 ab\|cd" writes "ab", waits 200 ms, then writes "cd"
  // and an LF. The steps go straight into the script, which works because parseLine() has refused
  // the directive in other sections.
  Error addSplitSend(std::string_view argument, int number) {
    const std::size_t blank = argument.find(' ');
    std::int64_t pause = 0;
    if (Error error = parseMillis("send-split", argument.substr(0, blank), pause)) return error;
    TextTemplate text;
    const std::string_view rest = blank == std::string_view::npos ? std::string_view() : argument.substr(blank + 1);
    if (Error error = parseText(rest, {.fills = true, .splitMarker = true}, text)) return error;
    if (text.splitCount() != 1) return std::string("send-split needs exactly one \\| where the line is cut");
    if (Error error = checkCaptures(text)) return error;
    auto [first, second] = text.splitAtMarker();
    second.append(TextTemplate::literal("\n"));
    Step write;
    write.kind = Step::Kind::Act;
    write.action.text = std::move(first);
    write.action.line = write.line = number;
    // Copied rather than moved, since the same step, with its kind and line, carries the second
    // half below.
    scenario_.script.push_back(write);
    Step wait;
    wait.kind = Step::Kind::Wait;
    wait.waitMillis = static_cast<int>(pause);
    wait.line = number;
    scenario_.script.push_back(wait);
    write.action.text = std::move(second);
    scenario_.script.push_back(std::move(write));
    return std::nullopt;
  }

  Error addExpect(std::string_view argument, bool isPattern, int number) {
    Step step;
    step.kind = Step::Kind::Expect;
    step.line = number;
    step.expected.isPattern = isPattern;
    step.expected.timeoutMillis = timeoutMillis_;
    if (isPattern) {
      if (argument.empty()) return std::string("expect-match needs a pattern");
      auto compiled = LinePattern::compile(std::string(argument));
      if (auto* message = std::get_if<std::string>(&compiled)) return *message;
      step.expected.pattern = std::move(std::get<LinePattern>(compiled));
    } else {
      TextTemplate text;
      // Fills are off because the expectation is compared with the line as one fixed string, with
      // nothing at hand to fill in.
      if (Error error = parseText(argument, {.fills = false}, text)) return error;
      step.expected.text = text.plainText();
    }
    scenario_.script.push_back(std::move(step));
    return std::nullopt;
  }

  // The open section alone picks the destination, so handlers need not know where they are. Only
  // the script wraps the action in a step, as it also holds waits and expectations.
  Error addAction(Action action) {
    switch (section_) {
      case Section::Script: {
        Step step;
        step.kind = Step::Kind::Act;
        step.line = action.line;
        step.action = std::move(action);
        scenario_.script.push_back(std::move(step));
        break;
      }
      case Section::Rule:
        rule_.actions.push_back(std::move(action));
        break;
      case Section::Block:
        block_.actions.push_back(std::move(action));
        break;
    }
    return std::nullopt;
  }

  // Sections do not nest: rule_ and block_ each hold one section being built, and a second start
  // would overwrite it.
  Error openSection() const {
    if (section_ == Section::Script) return std::nullopt;
    return "a rule or block starts before the 'end' of the one opened on line " + std::to_string(sectionLine_);
  }

  // "on PATTERN" or "in STATE[,STATE...] on PATTERN".
  Error startRule(const std::string& keyword, std::string_view argument, int number) {
    if (Error error = openSection()) return error;
    // Starts afresh, since endSection() has moved the previous rule out.
    rule_ = Rule();
    rule_.line = number;
    std::string_view pattern = argument;
    if (keyword == "in") {
      // The first " on " ends the states, so the pattern may contain another. "lobby,game on look"
      // is cut at 10: the states are "lobby,game" and the pattern starts at 14.
      const std::size_t on = argument.find(" on ");
      if (on == std::string_view::npos) return std::string("a rule reads \"in STATE on PATTERN\"");
      std::string_view states = argument.substr(0, on);
      // Takes one name per round. At the last one comma is npos, so substr() yields the rest and
      // the loop ends. An empty name, as in "a,,b", fails isName().
      while (true) {
        const std::size_t comma = states.find(',');
        const std::string_view state = states.substr(0, comma);
        if (!isName(state)) return "a state name is made of letters, digits, '_', '-' and '.', not " + quoted(state);
        rule_.states.emplace_back(state);
        conditions_.emplace_back(std::string(state), number);
        if (comma == std::string_view::npos) break;
        states.remove_prefix(comma + 1);
      }
      pattern = argument.substr(on + 4);
    }
    if (pattern.empty()) return std::string("a rule needs a pattern after \"on\"");
    auto compiled = LinePattern::compile(std::string(pattern));
    if (auto* message = std::get_if<std::string>(&compiled)) return *message;
    rule_.pattern = std::move(std::get<LinePattern>(compiled));
    section_ = Section::Rule;
    sectionLine_ = number;
    return std::nullopt;
  }

  Error startBlock(std::string_view argument, int number) {
    if (Error error = openSection()) return error;
    if (!isName(argument))
      return "block needs a name made of letters, digits, '_', '-' and '.'" +
             (argument.empty() ? std::string() : ", not " + quoted(argument));
    // The map holds only blocks that have reached their 'end', which is enough, as openSection()
    // has just ruled out an open one.
    auto existing = scenario_.blocks.find(std::string(argument));
    if (existing != scenario_.blocks.end())
      return "block " + std::string(argument) + " is already defined on line " + std::to_string(existing->second.line);
    block_ = Block();
    block_.line = number;
    blockName_ = std::string(argument);
    section_ = Section::Block;
    sectionLine_ = number;
    return std::nullopt;
  }

  Error endSection(std::string_view argument) {
    if (!argument.empty()) return std::string("end takes nothing after it");
    if (section_ == Section::Script) return std::string("end without a rule or block to end");
    // A rule or block enters the scenario only here, at its 'end'. The emplace below cannot meet
    // an existing name, because startBlock() refused it.
    if (section_ == Section::Rule)
      scenario_.rules.push_back(std::move(rule_));
    else
      scenario_.blocks.emplace(blockName_, std::move(block_));
    section_ = Section::Script;
    return std::nullopt;
  }

  // What showing a block does, counted once per block.
  struct Reach {
    int depth = 0;             // blocks shown below it, nested
    std::int64_t actions = 0;  // actions it does, its shows unfolded (capped just past the limit)
  };

  // Each block shown must already be in reach, or at() throws. Stopping just past the limit keeps
  // the sums small however often blocks multiply: ten shows of a block with 20000 actions give
  // 100001, reached at the sixth, not 200000.
  std::int64_t unfolded(const std::vector<Action>& actions, const std::map<std::string, Reach>& reach) const {
    std::int64_t count = 0;
    for (const Action& action : actions) {
      count += action.kind == Action::Kind::Show ? reach.at(action.name).actions : 1;
      if (count > kMostActionsAtOnce) return kMostActionsAtOnce + 1;
    }
    return count;
  }

  // Follows a block's shows depth first; a block on the path again is a cycle.
  std::optional<ParseError> checkShows(const std::string& name, std::vector<std::string>& path,
                                       std::map<std::string, Reach>& reach) const {
    const Block& block = scenario_.blocks.at(name);
    // With path x, a, b and name a, the match is at i = 1 and the message reads "a -> b -> a",
    // without x.
    for (std::size_t i = 0; i < path.size(); ++i) {
      if (path[i] != name) continue;
      std::string cycle;
      for (std::size_t j = i; j < path.size(); ++j) cycle += path[j] + " -> ";
      return fail("block " + name + " shows itself (" + cycle + name + ")", block.line);
    }
    auto known = reach.find(name);
    const int depth = known != reach.end() ? known->second.depth : 0;
    // path.size() blocks lie above this one and depth below it. With 21 above and 10 below, 31
    // passes and the chain is 32 blocks long; one more is refused. The test comes before the early
    // return because a block measured earlier may now sit deeper.
    if (static_cast<int>(path.size()) + depth >= kDeepestShow)
      return fail("blocks show each other more than " + std::to_string(kDeepestShow) + " deep", block.line);
    if (known != reach.end()) return std::nullopt;
    path.push_back(name);
    Reach own;
    for (const Action& action : block.actions) {
      if (action.kind != Action::Kind::Show) continue;
      // Success means that the shown block is in reach, which the at() calls here and in
      // unfolded() depend on.
      if (auto error = checkShows(action.name, path, reach)) return error;
      own.depth = std::max(own.depth, reach.at(action.name).depth + 1);
    }
    // Without this, a block shown twice side by side would look like a cycle. Error returns skip
    // it, as they end the whole parse.
    path.pop_back();
    own.actions = unfolded(block.actions, reach);
    reach[name] = own;
    return std::nullopt;
  }

  std::variant<Scenario, ParseError> finish() {
    // Names are resolved first, since checkShows() and unfolded() look them up with at().
    for (const auto& [name, line] : shows_)
      if (scenario_.blocks.count(name) == 0) return fail("no block named " + name, line);
    std::map<std::string, Reach> reach;
    for (const auto& entry : scenario_.blocks) {
      // Each block is tried as the top of a chain, with an empty path. Sharing reach means its
      // actions are still unfolded only once.
      std::vector<std::string> path;
      if (auto error = checkShows(entry.first, path, reach)) return *error;
    }
    // Blocks that show blocks many times over would send without end.
    const std::string tooMuch = " more than " + std::to_string(kMostActionsAtOnce) + " lines at once";
    for (const auto& [name, block] : scenario_.blocks)
      if (reach.at(name).actions > kMostActionsAtOnce)
        return fail("block " + name + " would send" + tooMuch, block.line);
    // Rules need their own count: each block they show may be within the limit while the sum is
    // not.
    for (const Rule& rule : scenario_.rules)
      if (unfolded(rule.actions, reach) > kMostActionsAtOnce) return fail("this rule would send" + tooMuch, rule.line);
    std::set<std::string> entered;
    for (const auto& goTo : gotos_) entered.insert(goTo.first);
    // A session starts in no named state, so a rule bound to states needs a goto to one. A goto
    // anywhere in the script, a rule or a block counts, whether or not play gets to it.
    for (const auto& [state, line] : conditions_)
      if (entered.count(state) == 0)
        return fail("no \"goto " + state + "\" enters state " + state + ", so this rule never answers", line);
    return std::move(scenario_);
  }

  Scenario scenario_;
  Section section_ = Section::Script;
  // Read only while a rule or block is open; endSection() leaves the old value behind.
  int sectionLine_ = 0;
  Rule rule_;
  Block block_;
  std::string blockName_;
  int timeoutMillis_ = kDefaultTimeoutMillis;
  // Names with the lines that use them, gathered for the checks in finish(): blocks shown, states
  // entered, and states that rules ask for.
  std::vector<std::pair<std::string, int>> shows_;
  std::vector<std::pair<std::string, int>> gotos_;
  std::vector<std::pair<std::string, int>> conditions_;
};

}  // namespace

std::variant<Scenario, ParseError> parseScenario(std::string_view text, const std::string& name) {
  return Parser(name).run(text);
}

std::variant<Scenario, ParseError> loadScenario(const std::string& path) {
  // Binary mode keeps the bytes as they are; parseLine() drops the CRs at line ends.
  std::ifstream in(path, std::ios::binary);
  if (!in) return ParseError{path + ": cannot read: " + std::strerror(errno), 0};
  std::ostringstream text;
  text << in.rdbuf();
  // Only a read error counts. An empty file parses as one blank line and gives a scenario without
  // steps.
  if (in.bad()) return ParseError{path + ": cannot read: " + std::strerror(errno), 0};
  return parseScenario(text.str(), path);
}

}  // namespace gameserver
