/*
 * Fills lines greedily: words join a line while the measured width allows, and a word that does
 * not fit starts the next line. Widths come only from the caller's measure function. Shortening is
 * shared by a too wide word and by text left over after the last line.
 */
#include "kestrane/link/streams/HandTextLines.h"

namespace kestrane {
namespace {

constexpr std::size_t kHandLines = 2;
// "…" in the client's code page.
constexpr std::string_view kEllipsis = "\x85";

std::vector<std::string_view> wordsOf(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t blank = text.find(' ', start);
    const std::size_t end = blank == std::string_view::npos ? text.size() : blank;
    if (end > start) words.push_back(text.substr(start, end - start));
    // Blanks in a row yield no empty words, so wrapped text has single blanks; text that fits
    // whole keeps its own.
    start = end + 1;
  }
  return words;
}

// The line shortened until "…" fits after it: by its last words while it has more than one, else
// by characters.
std::string endedWithEllipsis(std::string line, int width, const std::function<int(std::string_view)>& measure) {
  // Stops at an empty line too, so a width too narrow even for "…" still gives "…" alone.
  while (!line.empty() && measure(line + std::string(kEllipsis)) > width) {
    const std::size_t blank = line.find_last_of(' ');
    if (blank != std::string::npos && blank > 0)
      line.erase(blank);
    else
      line.pop_back();
    while (!line.empty() && line.back() == ' ') line.pop_back();
  }
  return line + std::string(kEllipsis);
}

}  // namespace

HandTextLayout layOutHandText(std::string_view text, int width, const std::function<int(std::string_view)>& measure) {
  HandTextLayout layout;
  if (text.empty()) return layout;
  if (measure(text) <= width) {
    layout.lines.emplace_back(text);
    return layout;
  }
  const std::vector<std::string_view> words = wordsOf(text);
  std::size_t next = 0;
  while (next < words.size() && layout.lines.size() < kHandLines) {
    std::string line(words[next++]);
    while (next < words.size()) {
      std::string longer = line + ' ' + std::string(words[next]);
      if (measure(longer) > width) break;
      line = std::move(longer);
      ++next;
    }
    // A word wider than the hand is cut where it stops fitting.
    if (measure(line) > width) {
      line = endedWithEllipsis(std::move(line), width, measure);
      layout.whole = false;
    }
    layout.lines.push_back(std::move(line));
  }
  // Words remain only once both lines are filled, so there is a last line. At one unit a character
  // and width 10, "a small wooden practice sword" gives "a small" and "wooden…".
  if (next < words.size()) {
    std::string& last = layout.lines.back();
    // A last line already cut for a wide word keeps its one "…".
    if (last.size() < kEllipsis.size() ||
        last.compare(last.size() - kEllipsis.size(), kEllipsis.size(), kEllipsis) != 0)
      last = endedWithEllipsis(std::move(last), width, measure);
    layout.whole = false;
  }
  return layout;
}

}  // namespace kestrane
