#include "kestrane/skin/TextBound.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "kestrane/skin/Appearance.h"

namespace kestrane::skin {
namespace {

bool continuesCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The byte offset after `count` characters from `from` (the end when there are fewer).
std::size_t forwardFrom(std::string_view text, std::size_t from, std::size_t count) {
  std::size_t at = from;
  for (std::size_t n = 0; n < count && at < text.size(); ++n) {
    ++at;
    while (at < text.size() && continuesCharacter(text[at])) ++at;
  }
  return at;
}

// The byte offset of the character `count` characters before the end (0 when there are fewer).
std::size_t backFromEnd(std::string_view text, std::size_t count) {
  std::size_t at = text.size();
  for (std::size_t n = 0; n < count && at > 0; ++n) {
    --at;
    while (at > 0 && continuesCharacter(text[at])) --at;
  }
  return at;
}

std::size_t characterCount(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return !continuesCharacter(c); }));
}

enum class Keep { Start, Middle, End };

// At most `count` characters of the text: its start, middle or end.
std::string_view part(std::string_view text, std::size_t count, Keep keep) {
  if (text.size() <= count) return text;
  switch (keep) {
    case Keep::End:
      return text.substr(backFromEnd(text, count));
    case Keep::Middle: {
      const std::size_t total = characterCount(text);
      if (total <= count) return text;
      const std::size_t start = forwardFrom(text, 0, (total - count) / 2);
      return text.substr(start, forwardFrom(text, start, count) - start);
    }
    case Keep::Start:
      break;
  }
  return text.substr(0, forwardFrom(text, 0, count));
}

Keep keepOf(int justification, int endFlag, int middleFlag) {
  if (justification == endFlag) return Keep::End;
  if (justification == middleFlag) return Keep::Middle;
  return Keep::Start;
}

std::size_t wholeLines(const TextBox& box) {
  return static_cast<std::size_t>(std::min(std::floor(box.height / std::max(box.lineHeight, 1.0)), 1e6)) + 2;
}

std::size_t charactersPerLine(const TextBox& box) { return static_cast<std::size_t>(std::min(box.width, 1e6)) + 1; }

}  // namespace

std::string cutToBytes(std::string text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  std::size_t at = maxBytes;
  while (at > 0 && continuesCharacter(text[at])) --at;
  text.resize(at);
  return text;
}

std::size_t visibleCharacterBound(const TextBox& box) {
  if (!(box.width > 0) || !(box.height > 0)) return 0;
  return wholeLines(box) * (charactersPerLine(box) + 1);
}

std::string visibleText(std::string_view text, const TextBox& box, int justification) {
  const std::size_t bound = visibleCharacterBound(box);
  // Fewer bytes than the bound: fewer characters too.
  if (text.size() <= bound) return std::string(text);
  const Keep vertical = keepOf(justification & justify::kVerticalMask, justify::kBottom, justify::kMiddle);
  if ((justification & justify::kWrap) != 0) return std::string(part(text, bound, vertical));

  // Unwrapped, every line break starts a line: the lines that show, at their own places.
  std::vector<std::string_view> lines;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  std::size_t kept = std::min(lines.size(), wholeLines(box));
  std::size_t first = 0;
  if (vertical == Keep::End) {
    first = lines.size() - kept;
  } else if (vertical == Keep::Middle) {
    // As many dropped above as below, so the middle lines keep their places.
    if ((lines.size() - kept) % 2 != 0) ++kept;
    first = (lines.size() - kept) / 2;
  }
  const Keep horizontal = keepOf(justification & justify::kHorizontalMask, justify::kRight, justify::kCenter);
  std::string shown;
  for (std::size_t i = first; i < first + kept; ++i) {
    if (i != first) shown += '\n';
    shown += part(lines[i], charactersPerLine(box), horizontal);
  }
  return shown;
}

}  // namespace kestrane::skin
