#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "wirelace/core/ByteArray.h"

namespace CryptoPP { // NOLINT(readability-identifier-naming): Crypto++'s own namespace
class HashTransformation;
}

namespace wirelace {

// A message digest chosen by name, fed with ByteArray contents. final() hands out the
// digest of everything fed since the last final() or restart() and starts afresh.
class DigestHolder {
public:
    DigestHolder(std::u16string name, std::unique_ptr<CryptoPP::HashTransformation> hash);
    DigestHolder(const DigestHolder&) = delete;
    DigestHolder& operator=(const DigestHolder&) = delete;
    ~DigestHolder();

    const std::u16string& getName() const { return mName; }
    int32_t getDigestSize() const { return mDigestSize; }

    void update(const ByteArray& bytes);
    // Ranges outside the array throw ArrayBoundsExceededException.
    void updateRange(const ByteArray& bytes, int32_t offset, int32_t length);
    void updateRaw(const uint8_t* data, int32_t length);
    void updateByte(uint8_t value);
    std::unique_ptr<ByteArray> final();
    std::unique_ptr<ByteArray> hashArray(const ByteArray& bytes);
    std::unique_ptr<ByteArray> hashRange(const ByteArray& bytes, int32_t offset, int32_t length);
    void restart();

private:
    std::u16string mName;
    int32_t mDigestSize;
    std::unique_ptr<CryptoPP::HashTransformation> mHash;
};

// "SHA" or "SHA1", "SHA256", "RIPEMD160", "MD5", "CRC32" (exact case); null for any other name.
std::unique_ptr<DigestHolder> createHashTransformation(const std::u16string& name);

} // namespace wirelace
