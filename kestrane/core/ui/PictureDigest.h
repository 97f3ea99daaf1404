#pragma once
// What a picture's bytes are known by once they are decoded: a SHA-256 digest, so that the copies
// decoded from the same bytes are found again without keeping the bytes, and bytes a server made
// to look alike are still told apart.
#include <array>
#include <cstdint>
#include <string_view>

namespace kestrane {

using PictureDigest = std::array<std::uint8_t, 32>;

PictureDigest pictureDigest(std::string_view bytes);

}  // namespace kestrane
