#include "tools/game-server/Scenario.h"

namespace gameserver {

std::variant<LinePattern, std::string> LinePattern::compile(const std::string& source) {
  auto flags = std::regex::ECMAScript;
  // ECMAScript has no inline flags; this one prefix, as other dialects write it, asks for case
  // to be ignored.
  std::string expression = source;
  if (expression.rfind("(?i)", 0) == 0) {
    expression.erase(0, 4);
    flags |= std::regex::icase;
  }
#if defined(__GLIBCXX__)
  // The default matcher recurses once per character of the line and overflows the stack on
  // lines of some ten thousand bytes (a settings upload is longer); this one does not recurse.
  flags |= std::regex_constants::__polynomial;
#endif
  try {
    return LinePattern{source, std::regex(expression, flags)};
  } catch (const std::regex_error& error) {
    return std::string("bad pattern /") + source + "/: " + error.what();
  }
}

bool LinePattern::matches(const std::string& line, std::vector<std::string>* captures) const {
  std::smatch match;
  if (!std::regex_match(line, match, regex)) return false;
  if (captures != nullptr) {
    captures->clear();
    for (const auto& group : match) captures->push_back(group.str());
  }
  return true;
}

std::string Expectation::describe() const {
  return isPattern ? "a line matching /" + pattern.source + "/" : quoted(text);
}

}  // namespace gameserver
