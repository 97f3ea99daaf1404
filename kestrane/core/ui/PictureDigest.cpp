/*
 * Hashes all of a picture's bytes in one Crypto++ call; the static_assert stops the build if the
 * array and the digest differ in size.
 */
#include "kestrane/core/ui/PictureDigest.h"

#include <cryptopp/sha.h>

namespace kestrane {

PictureDigest pictureDigest(std::string_view bytes) {
  static_assert(CryptoPP::SHA256::DIGESTSIZE == std::tuple_size_v<PictureDigest>);
  PictureDigest digest{};
  CryptoPP::SHA256().CalculateDigest(digest.data(), reinterpret_cast<const CryptoPP::byte*>(bytes.data()),
                                     bytes.size());
  return digest;
}

}  // namespace kestrane
