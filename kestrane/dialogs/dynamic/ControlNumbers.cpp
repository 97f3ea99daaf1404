/*
 * Reads number texts and brings 64-bit results back into bounds: resolveSizeText builds on
 * parseControlNumber and isPercentText, and numberText saturates before it formats.
 */
#include "kestrane/dialogs/dynamic/ControlNumbers.h"

#include <algorithm>

#include "kestrane/core/ui/StringHelpers.h"
#include "kestrane/skin/Geometry.h"

namespace kestrane {

std::int32_t parseControlNumber(std::string_view text) {
  if (text.empty()) return kUnsetNumber;
  return stringToInt(text);
}

bool isPercentText(std::string_view text) { return text.find('%') != std::string_view::npos; }

std::int64_t resolveSizeText(std::string_view text, std::int64_t reference) {
  const std::int64_t number = parseControlNumber(text);
  // The product is taken in 64 bits before the division: "50%" of 333 is 16650 / 100, which gives
  // 166.
  if (isPercentText(text)) return number * reference / 100;
  return number;
}

int toCoordinate(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, -skin::kMaxCoordinate, skin::kMaxCoordinate));
}

// A negative length, the unset mark included, becomes 0.
int toLength(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, 0, skin::kMaxCoordinate)); }

std::int32_t saturate32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

std::string numberText(std::int64_t value) { return intToString(saturate32(value)); }

}  // namespace kestrane
