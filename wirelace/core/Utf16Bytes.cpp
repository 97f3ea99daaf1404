/*
 * Builds each code unit from two bytes by shifting, so the result does not depend on the host's
 * byte order: 0x41, 0x00 gives u"A".
 */
#include "wirelace/core/Utf16Bytes.h"

namespace wirelace {

std::u16string utf16FromBytes(const ByteArray& bytes)
{
    std::u16string text;
    const int32_t units = bytes.length() / 2;
    if (units == 0) {
        return text;
    }
    const uint8_t* data = bytes.getData();
    text.reserve(static_cast<size_t>(units));
    for (int32_t i = 0; i < units; ++i) {
        text.push_back(static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8)));
    }
    return text;
}

} // namespace wirelace
