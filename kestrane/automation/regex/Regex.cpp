/*
 * Keeps one compiled Boost expression behind a pointer and answers searches with it. Compiling and
 * searching both run through guarded, which turns the engine's exceptions into RegexError. The
 * yes-or-no test and the replacement loop are built on find, while search makes its own call
 * because it also copies the groups.
 */
#include "kestrane/automation/regex/Regex.h"

#include <boost/regex.hpp>

namespace kestrane {

struct Regex::Compiled {
  boost::regex expression;
};

namespace {

// Boost reports a failed search (too complex, out of memory for its states) as a runtime_error.
template <typename Search>
auto guarded(Search&& search) {
  try {
    return search();
  } catch (const std::exception& e) {
    throw RegexError(e.what());
  }
}

}  // namespace

Regex::Regex(std::string_view pattern, std::string_view flags) { compile(pattern, flags); }

// Defaulted here, not in the header, because destroying the unique_ptr needs the complete Compiled
// type.
Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

void Regex::compile(std::string_view pattern, std::string_view flags) {
  // The old expression goes first, so a pattern that throws leaves none behind; compile must
  // succeed before the next search.
  compiled_.reset();
  boost::regex::flag_type options = boost::regex::perl;
  if (flags.find('i') != std::string_view::npos) options |= boost::regex::icase;
  compiled_ = guarded([&] {
    return std::make_unique<Compiled>(Compiled{boost::regex(pattern.data(), pattern.data() + pattern.size(), options)});
  });
}

bool Regex::matches(std::string_view text) const {
  std::size_t start = 0, end = 0;
  return find(text, start, end);
}

bool Regex::find(std::string_view text, std::size_t& start, std::size_t& end) const {
  boost::cmatch hit;
  if (!guarded([&] { return boost::regex_search(text.data(), text.data() + text.size(), hit, compiled_->expression); }))
    return false;
  start = static_cast<std::size_t>(hit.position(std::size_t{0}));
  end = start + static_cast<std::size_t>(hit[0].length());
  return true;
}

RegexMatch Regex::search(std::string_view text) const {
  RegexMatch result;
  // The copy is made before searching, so the offsets refer to the subject that the result
  // carries.
  result.subject = std::string(text);
  const char* begin = result.subject.data();
  boost::cmatch hit;
  if (!guarded([&] { return boost::regex_search(begin, begin + result.subject.size(), hit, compiled_->expression); }))
    return result;
  result.start = static_cast<int>(hit.position(std::size_t{0}));
  result.end = result.start + static_cast<int>(hit[0].length());
  result.groups.reserve(hit.size());
  for (std::size_t i = 0; i < hit.size(); ++i) result.groups.push_back(hit[i].matched ? hit[i].str() : std::string());
  return result;
}

std::string Regex::replace(std::string_view subject, const Regex& expression, std::string_view replacement) {
  if (replacement.find('$') != std::string_view::npos) throw RegexError("$ replace text not implemented.");
  std::string result;
  std::string_view remaining = subject;
  // Each round cuts the text up to the hit's end. Replacing "[0-9]" by "#" in "a1b2" gives "a#"
  // with "b2" left, then "a#b#" with nothing left.
  while (!remaining.empty()) {
    std::size_t start = 0, end = 0;
    if (!expression.find(remaining, start, end)) {
      result += remaining;
      break;
    }
    // An empty hit at the start would remove nothing from the remaining text, and the loop would
    // not end.
    if (end == start) throw RegexError("regular expression replace matches 0 length");
    result += remaining.substr(0, start);
    result += replacement;
    remaining.remove_prefix(end);
  }
  return result;
}

}  // namespace kestrane
