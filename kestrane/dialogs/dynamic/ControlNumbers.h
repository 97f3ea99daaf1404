#pragma once
// The server's dialogs keep their numbers as the texts it sent and read them when used: a text
// is its leading decimal integer (blanks, a sign, digits; 0 when none come first), an empty text
// is the unset mark, and a size or position holding "%" is that share of a reference size.
//
// Arithmetic on what these give is done in 64 bits and brought back into the range windows can
// take (geometry) or into 32 bits (values written back as texts), so that hostile numbers never
// overflow.
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrane {

// The lowest 32-bit integer: what an empty number text reads as.
inline constexpr std::int32_t kUnsetNumber = INT_MIN;

std::int32_t parseControlNumber(std::string_view text);
bool isPercentText(std::string_view text);
// A size or position text: number x reference / 100 (towards zero) with "%", else the number.
std::int64_t resolveSizeText(std::string_view text, std::int64_t reference);

// A coordinate or length for a window: within the skin's largest coordinate.
int toCoordinate(std::int64_t value);
int toLength(std::int64_t value);
// A 64-bit result as the 32-bit integer a text will hold (saturated).
std::int32_t saturate32(std::int64_t value);
std::string numberText(std::int64_t value);

}  // namespace kestrane
