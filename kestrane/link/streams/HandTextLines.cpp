#include "kestrane/link/streams/HandTextLines.h"

namespace kestrane {
namespace {

constexpr std::size_t kHandLines = 2;

std::vector<std::string_view> wordsOf(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t blank = text.find(' ', start);
    const std::size_t end = blank == std::string_view::npos ? text.size() : blank;
    if (end > start) words.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return words;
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
    layout.lines.push_back(std::move(line));
  }
  layout.whole = next == words.size();
  return layout;
}

}  // namespace kestrane
