#pragma once
// The client's regular expressions (Boost.Regex, Perl syntax: "^" and "$" also match at line
// starts and ends inside a text). Patterns come from scripts and the user, so every failure of
// the engine, whether compiling or searching (its complexity limit), is thrown as a RegexError
// for the caller to report; nothing else leaves this class.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kestrane {

class RegexError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The first hit of one search.
struct RegexMatch {
  std::string subject;  // the text that was searched
  int start = 0;        // index of the hit's first character
  int end = 0;          // index just past the hit
  // Group 0 (the whole hit) and every sub-expression in order; empty without a hit. A group
  // that took no part is an empty string.
  std::vector<std::string> groups;

  bool matched() const { return !groups.empty(); }
  // Group n (below groups.size()).
  const std::string& group(unsigned n) const { return groups.at(n); }
};

class Regex {
 public:
  // Compiles at once; the letter "i" anywhere in flags ignores case.
  explicit Regex(std::string_view pattern, std::string_view flags = {});
  ~Regex();
  Regex(Regex&&) noexcept;
  Regex& operator=(Regex&&) noexcept;

  // Replaces the compiled expression.
  void compile(std::string_view pattern, std::string_view flags = {});

  // True when the expression is found anywhere in text (a search, not a whole-text match).
  bool matches(std::string_view text) const;
  RegexMatch search(std::string_view text) const;
  // Start and end of the first hit, without copying groups; false without one.
  bool find(std::string_view text, std::size_t& start, std::size_t& end) const;

  // Every hit replaced by the plain replacement text. A replacement holding "$" (group
  // references are not supported) and an expression that hits empty text are refused.
  static std::string replace(std::string_view subject, const Regex& expression, std::string_view replacement);

 private:
  struct Compiled;
  std::unique_ptr<Compiled> compiled_;
};

}  // namespace kestrane
