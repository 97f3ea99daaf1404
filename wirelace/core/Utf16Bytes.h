#pragma once

#include <string>

#include "wirelace/core/ByteArray.h"

namespace wirelace {

// The bytes taken as UTF-16 code units, low byte first, whatever their values (unlike
// ByteArray::toWString, which guesses between UTF-16 and narrow text). An odd last byte
// is dropped.
std::u16string utf16FromBytes(const ByteArray& bytes);

} // namespace wirelace
