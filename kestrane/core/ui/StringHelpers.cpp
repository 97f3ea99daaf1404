/*
 * Turns numbers into text and text into numbers, and does small edits on byte strings. Printing
 * goes through unsignedDigits, with intToString putting the sign in front; reading goes through
 * stringToInt, which the version parser also uses for its dotted parts. The functions keep no
 * state, and unusable input gives an empty string, 0 or -1 as its result.
 */
#include "kestrane/core/ui/StringHelpers.h"

#include <limits>

#include "kestrane/platform/TextCase.h"

namespace kestrane {
namespace {

std::string unsignedDigits(std::uint32_t value, int radix) {
  if (radix < 2 || radix > 36) return {};
  std::string out;
  // Digits come out lowest first, so they go in at the front; testing after the body lets 0 print
  // as "0".
  do {
    out.insert(out.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[value % static_cast<std::uint32_t>(radix)]);
    value /= static_cast<std::uint32_t>(radix);
  } while (value != 0);
  return out;
}

bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::string intToString(std::int32_t value, int radix) {
  // Negating as unsigned keeps the smallest value in range: -2147483648 becomes 2147483648, which
  // a signed int could not hold.
  if (radix == 10 && value < 0) return "-" + unsignedDigits(0u - static_cast<std::uint32_t>(value), 10);
  return unsignedDigits(static_cast<std::uint32_t>(value), radix);
}

std::string longToString(std::int32_t value, int radix) { return intToString(value, radix); }

std::string ulongToString(std::uint32_t value, int radix) { return unsignedDigits(value, radix); }

std::int32_t stringToInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t value = 0;
  // One past the largest int, the size of the smallest one, so "-2147483648" is read exactly.
  // Cutting to it after each digit keeps the 64-bit value from overflowing however long the text
  // is.
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > kLimit) value = kLimit;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) value = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value);
}

std::int32_t stringValueToInt(std::string_view text) { return stringToInt(text); }
std::int32_t stringToLong(std::string_view text) { return stringToInt(text); }

std::string toUpperCase(std::string_view text) { return platform::toUpperBytes(text); }
std::string toLowerCase(std::string_view text) { return platform::toLowerBytes(text); }

int hexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string out(text);
  if (out.empty() || from.empty()) return out;
  std::size_t pos = 0;
  while (pos < out.size()) {
    std::size_t hit = out.find(from, pos);
    if (hit == std::string::npos) break;
    out.replace(hit, from.size(), to);
    // Going on after the inserted text lets a replacement that contains from, such as "a" to "aa",
    // come to an end.
    pos = hit + to.size();
  }
  return out;
}

std::string presetName(std::string_view name) { return "preset" + std::string(name); }

std::uint64_t parseVersionNumber(std::string_view text) {
  std::uint64_t result = 0;
  std::size_t start = 0;
  for (;;) {
    // An empty part counts as 0, so "1." gives 0x10000; with more than four parts the first ones
    // are shifted out.
    std::size_t dot = text.find('.', start);
    std::string_view part = text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    // A negative part sets every upper bit, as its sign extension does.
    result = (result << 16) | static_cast<std::uint64_t>(static_cast<std::int64_t>(stringToInt(part)));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return result;
}

std::string getOsVersionName() {
  // The names the server knows are those of old Windows versions; every other system is
  // "UNKNOWN", as a newer Windows is.
  return "UNKNOWN";
}

}  // namespace kestrane
