#include "kestrane/skin/TextBound.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "kestrane/skin/Appearance.h"

namespace kestrane::skin {
namespace {

bool isUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The byte offset after `count` characters from `from` (the end when there are fewer).
std::size_t utf8Forward(std::string_view text, std::size_t from, std::size_t count) {
  std::size_t at = from;
  for (std::size_t n = 0; n < count && at < text.size(); ++n) {
    ++at;
    while (at < text.size() && isUtf8Continuation(text[at])) ++at;
  }
  return at;
}

// The byte offset of the character `count` characters before the end (0 when there are fewer).
std::size_t utf8BackFromEnd(std::string_view text, std::size_t count) {
  std::size_t at = text.size();
  for (std::size_t n = 0; n < count && at > 0; ++n) {
    --at;
    while (at > 0 && isUtf8Continuation(text[at])) --at;
  }
  return at;
}

std::size_t utf8CharacterCount(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return !isUtf8Continuation(c); }));
}

enum class KeptPart { Start, Middle, End };

// At most `count` characters of the text: its start, middle or end.
std::string_view visibleStretch(std::string_view text, std::size_t count, KeptPart keep) {
  if (text.size() <= count) return text;
  switch (keep) {
    case KeptPart::End:
      return text.substr(utf8BackFromEnd(text, count));
    case KeptPart::Middle: {
      const std::size_t total = utf8CharacterCount(text);
      if (total <= count) return text;
      const std::size_t start = utf8Forward(text, 0, (total - count) / 2);
      return text.substr(start, utf8Forward(text, start, count) - start);
    }
    case KeptPart::Start:
      break;
  }
  return text.substr(0, utf8Forward(text, 0, count));
}

KeptPart keptPartOf(int justification, int endFlag, int middleFlag) {
  if (justification == endFlag) return KeptPart::End;
  if (justification == middleFlag) return KeptPart::Middle;
  return KeptPart::Start;
}

std::size_t boxLines(const TextBox& box) {
  return static_cast<std::size_t>(std::min(std::floor(box.height / std::max(box.lineHeight, 1.0)), 1e6)) + 2;
}

std::size_t boxCharactersPerLine(const TextBox& box) { return static_cast<std::size_t>(std::min(box.width, 1e6)) + 1; }

}  // namespace

std::string cutToBytes(std::string text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  std::size_t at = maxBytes;
  while (at > 0 && isUtf8Continuation(text[at])) --at;
  text.resize(at);
  return text;
}

std::size_t visibleCharacterBound(const TextBox& box) {
  if (!(box.width > 0) || !(box.height > 0)) return 0;
  return boxLines(box) * (boxCharactersPerLine(box) + 1);
}

std::string visibleText(std::string_view text, const TextBox& box, int justification) {
  const std::size_t bound = visibleCharacterBound(box);
  // Fewer bytes than the bound: fewer characters too.
  if (text.size() <= bound) return std::string(text);
  const KeptPart vertical = keptPartOf(justification & justify::kVerticalMask, justify::kBottom, justify::kMiddle);
  if ((justification & justify::kWrap) != 0) return std::string(visibleStretch(text, bound, vertical));

  // Unwrapped, every line break starts a line: the lines that show, at their own places.
  std::vector<std::string_view> lines;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  std::size_t kept = std::min(lines.size(), boxLines(box));
  std::size_t first = 0;
  if (vertical == KeptPart::End) {
    first = lines.size() - kept;
  } else if (vertical == KeptPart::Middle) {
    // As many dropped above as below, so the middle lines keep their places.
    if ((lines.size() - kept) % 2 != 0) ++kept;
    first = (lines.size() - kept) / 2;
  }
  const KeptPart horizontal = keptPartOf(justification & justify::kHorizontalMask, justify::kRight, justify::kCenter);
  std::string shown;
  for (std::size_t i = first; i < first + kept; ++i) {
    if (i != first) shown += '\n';
    shown += visibleStretch(lines[i], boxCharactersPerLine(box), horizontal);
  }
  return shown;
}

}  // namespace kestrane::skin
