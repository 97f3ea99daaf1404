/*
 * Frames a payload as one datagram and checks such a frame on arrival. wrapRaw and scan feed the
 * same mDigest object, each finishing its sum with final before returning normally, so their calls
 * must not interleave.
 */
#include "wirelace/core/UnreliableProtocol.h"

#include <cstring>

#include "wirelace/core/ByteArray.h"
#include "wirelace/core/DigestHolder.h"
#include "wirelace/core/InternalException.h"
#include "wirelace/core/PacketBuffer.h"

namespace wirelace {

UnreliableProtocol::UnreliableProtocol(const std::u16string& parameter)
{
    if (!parameter.empty())
        throw InvalidProtocolSpecificationException(u"paramaters not valid for UnreliableProtocol");
    mDigest = createHashTransformation(u"MD5");
    mDigestSize = mDigest->getDigestSize();
    mOverhead = mDigestSize + 2;
    // With MD5's 16 bytes the overhead is 18 and the payload limit 4078, which keeps a whole frame
    // within 4096 bytes.
    mMaxPayload = 4096 - mOverhead;
}

UnreliableProtocol::~UnreliableProtocol() = default;

void UnreliableProtocol::wrapRaw(const uint8_t* data, int32_t length, PacketBuffer& out)
{
    if (length > mMaxPayload)
        throw InvalidProtocolDataException(u"data length exceeds maximum capcity");
    if (length < 0)
        length = 0;
    ByteArray header(2);
    // The length counts the whole frame: a 5-byte payload announces 23, or 2 + 5 + 16.
    header.putUInt16BE(0, static_cast<uint16_t>(length + mOverhead));
    mDigest->updateRaw(header.getData(), 2);
    out.appendRaw(header.getData(), 2);
    out.appendRaw(data, length);
    mDigest->updateRaw(data, length);
    std::unique_ptr<ByteArray> sum(mDigest->final());
    out.appendRaw(sum->getData(), sum->length());
}

FrameScan UnreliableProtocol::scan(const uint8_t* data, int32_t length, int32_t&)
{
    // Also guarantees that the two header bytes exist and that covered below is not negative.
    if (length < mOverhead)
        throw InvalidProtocolDataException(u"packet was too short to unwrap");
    const int32_t announced = (data[0] << 8) | data[1];
    if (announced != length)
        throw InvalidProtocolDataException(u"packet has invalid length");
    // Header and payload are summed, in the order wrapRaw used: 23 - 16 = 7 bytes for a 5-byte
    // payload.
    const int32_t covered = length - mDigestSize;
    mDigest->updateRaw(data, covered);
    std::unique_ptr<ByteArray> sum(mDigest->final());
    if (std::memcmp(sum->getData(), data + covered, static_cast<size_t>(mDigestSize)) != 0)
        throw InvalidProtocolDataException(u"checksum does not match data");
    FrameScan frame;
    frame.kind = FrameScan::message;
    frame.payloadOffset = 2;
    frame.payloadLength = length - mOverhead;
    frame.consumed = length;
    return frame;
}

} // namespace wirelace
