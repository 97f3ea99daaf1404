/*
 * Wraps a Crypto++ hash so that ByteArray contents can be fed in pieces and the digest fetched at
 * the end. All feeding of arrays and ranges ends in updateRaw(), and the hash object carries the
 * running state between calls. createHashTransformation() picks the algorithm by name.
 */
#include "wirelace/core/DigestHolder.h"

// MD5 is only offered for the peers that still use it; it is not used for security here.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <cryptopp/crc.h>
#include <cryptopp/md5.h>
#include <cryptopp/ripemd.h>
#include <cryptopp/sha.h>

#include "wirelace/core/InternalException.h"

namespace wirelace {

// The size is read before the hash is moved away. This relies on mDigestSize being declared before
// mHash, since members are initialised in declaration order.
DigestHolder::DigestHolder(std::u16string name, std::unique_ptr<CryptoPP::HashTransformation> hash)
    : mName(std::move(name)), mDigestSize(static_cast<int32_t>(hash->DigestSize())), mHash(std::move(hash))
{
}

// Defined here because the header only forward-declares HashTransformation, and unique_ptr needs
// the full type to delete it.
DigestHolder::~DigestHolder() = default;

void DigestHolder::update(const ByteArray& bytes)
{
    updateRaw(bytes.getData(), bytes.length());
}

void DigestHolder::updateRange(const ByteArray& bytes, int32_t offset, int32_t length)
{
    // The sum is taken in 64 bits: offset 2147483647 with length 1 gives 2147483648 and is
    // rejected, where 32 bits would overflow.
    if (offset < 0 || length < 0 || static_cast<int64_t>(offset) + length > bytes.length()) {
        throw ArrayBoundsExceededException(u"");
    }
    updateRaw(bytes.getData() + offset, length);
}

void DigestHolder::updateRaw(const uint8_t* data, int32_t length)
{
    if (length < 0) {
        throw ArrayBoundsExceededException(u"");
    }
    if (length > 0) {
        mHash->Update(data, static_cast<size_t>(length));
    }
}

void DigestHolder::updateByte(uint8_t value)
{
    mHash->Update(&value, 1);
}

std::unique_ptr<ByteArray> DigestHolder::final()
{
    auto digest = std::make_unique<ByteArray>(mDigestSize);
    mHash->Final(digest->getData());
    return digest;
}

std::unique_ptr<ByteArray> DigestHolder::hashArray(const ByteArray& bytes)
{
    // Bytes fed earlier and not yet finished by final() or restart() count towards this digest
    // too.
    update(bytes);
    return final();
}

std::unique_ptr<ByteArray> DigestHolder::hashRange(const ByteArray& bytes, int32_t offset, int32_t length)
{
    updateRange(bytes, offset, length);
    return final();
}

void DigestHolder::restart()
{
    mHash->Restart();
}

std::unique_ptr<DigestHolder> createHashTransformation(const std::u16string& name)
{
    // Both spellings give a holder whose getName() is "SHA".
    if (name == u"SHA" || name == u"SHA1") {
        return std::make_unique<DigestHolder>(u"SHA", std::make_unique<CryptoPP::SHA1>());
    }
    if (name == u"SHA256") {
        return std::make_unique<DigestHolder>(u"SHA256", std::make_unique<CryptoPP::SHA256>());
    }
    if (name == u"RIPEMD160") {
        return std::make_unique<DigestHolder>(u"RIPEMD160", std::make_unique<CryptoPP::RIPEMD160>());
    }
    if (name == u"MD5") {
        return std::make_unique<DigestHolder>(u"MD5", std::make_unique<CryptoPP::Weak::MD5>());
    }
    if (name == u"CRC32") {
        return std::make_unique<DigestHolder>(u"CRC32", std::make_unique<CryptoPP::CRC32>());
    }
    return nullptr;
}

} // namespace wirelace
