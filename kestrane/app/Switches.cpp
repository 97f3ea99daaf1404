/*
 * Locates the four switches independently first, then uses the positions found as the bounds of
 * the values, so no tokens or quotes are involved.
 */
#include "kestrane/app/Switches.h"

namespace kestrane {
namespace {

std::string_view::size_type findSwitch(std::string_view line, char letter) {
  const char upper[] = {'/', letter, '\0'};
  // The arithmetic holds for upper-case letters only, which is what parseSwitches passes.
  const char lower[] = {'/', static_cast<char>(letter - 'A' + 'a'), '\0'};
  const auto at = line.find(upper);
  return at != std::string_view::npos ? at : line.find(lower);
}

// From 2 past the switch up to the next one; a next switch before that runs to the end.
std::string valueAt(std::string_view line, std::string_view::size_type at, std::string_view::size_type next) {
  // For "/GTMW /Hhost" the G switch is at 0 and H at 6: start is 2 and the value is the four
  // characters "TMW ", blank included.
  const auto start = at + 2;
  if (next == std::string_view::npos || next < start) return std::string(line.substr(start));
  return std::string(line.substr(start, next - start));
}

}  // namespace

std::optional<Switches> parseSwitches(std::string_view line) {
  const auto g = findSwitch(line, 'G');
  const auto h = findSwitch(line, 'H');
  const auto p = findSwitch(line, 'P');
  const auto k = findSwitch(line, 'K');
  if (g == std::string_view::npos || h == std::string_view::npos || p == std::string_view::npos ||
      k == std::string_view::npos)
    return std::nullopt;
  return Switches{valueAt(line, g, h), valueAt(line, h, p), valueAt(line, p, k),
                  valueAt(line, k, std::string_view::npos)};
}

std::string commandLineOf(int argc, const char* const* argv) {
  std::string line;
  // Index 0 is the program's own name, which belongs to no value.
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += argv[i];
  }
  return line;
}

}  // namespace kestrane
