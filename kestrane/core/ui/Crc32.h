#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kestrane {

// Check value of a settings text as the server computes it: the reflected CRC-32 table
// (polynomial 0xEDB88320, start 0xFFFFFFFF) over every byte but the last, without the final
// inversion. Texts shorter than 2 bytes give 0xFFFFFFFF.
std::uint32_t crc32(const char* bytes, std::size_t length);
inline std::uint32_t crc32(std::string_view text) { return crc32(text.data(), text.size()); }

}  // namespace kestrane
