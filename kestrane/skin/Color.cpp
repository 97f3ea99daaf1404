/*
 * Turns a colour written in a skin into a Color: the words are tried first, then the hex digits
 * are collected and their count picks the form.
 */
#include "kestrane/skin/Color.h"

namespace kestrane::skin {

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<Color> parseColor(std::string_view text) {
  if (text == "none" || text == "transparent") return Color::none();
  if (text.size() < 2 || text[0] != '#') return std::nullopt;
  std::string_view digits = text.substr(1);
  int values[8];
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // The bound is tested before the write, so a ninth digit is refused without touching the
    // array.
    if (i >= 8 || (values[i] = hexDigit(digits[i])) < 0) return std::nullopt;
  }
  auto pair = [&](int i) { return static_cast<std::uint8_t>(values[i] * 16 + values[i + 1]); };
  // Times 17 doubles a digit: "8" gives 136, the same as "88".
  auto single = [&](int i) { return static_cast<std::uint8_t>(values[i] * 17); };
  switch (digits.size()) {
    case 3:
      return Color{single(0), single(1), single(2), 255};
    case 6:
      return Color{pair(0), pair(2), pair(4), 255};
    case 8:
      return Color{pair(0), pair(2), pair(4), pair(6)};
    default:
      return std::nullopt;
  }
}

}  // namespace kestrane::skin
