/*
 * Builds and checks digest-protected frames. init prepares the digest, the fixed byte runs and the
 * overhead; wrapRaw then writes a frame, and scan checks the same layout at the front of received
 * bytes. Both feed the one mDigest, so each relies on final() leaving it ready for the next frame,
 * and the two must not run at the same time. scan returns an incomplete frame when more bytes are
 * needed and throws when the bytes cannot be a frame.
 */
#include "wirelace/core/PacketProtocol.h"

#include <climits>
#include <cstring>

#include "wirelace/core/ByteArray.h"
#include "wirelace/core/DigestHolder.h"
#include "wirelace/core/InternalException.h"
#include "wirelace/core/PacketBuffer.h"

namespace wirelace {

namespace {

uint32_t readUInt32BE(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

} // namespace

PacketProtocol::PacketProtocol(const std::u16string& parameter)
{
    init(parameter.empty() ? std::u16string(u"SHA") : parameter);
}

PacketProtocol::~PacketProtocol() = default;

void PacketProtocol::init(const std::u16string& digestMethod)
{
    if (digestMethod.empty())
        throw InvalidProtocolSpecificationException(u"digestMethodString was blank");
    mDigest = createHashTransformation(digestMethod);
    if (!mDigest)
        throw InvalidProtocolSpecificationException(
            u"specified digestMethodString was not a valid MessageDigest function");
    mDigestSize = mDigest->getDigestSize();
    // The 16 is the 12-byte start plus the 4-byte footer. With a 20-byte digest the overhead is
    // 36, so a 5-byte payload makes a 41-byte frame.
    mOverhead = mDigestSize + 16;
    mHeader = std::make_unique<ByteArray>(4);
    mHeader->putInt32BE(0, static_cast<int32_t>(kMagic));
    mFooter = std::make_unique<ByteArray>(4);
    mFooter->putInt32BE(0, static_cast<int32_t>(kFooter));
    // A heartbeat is only a start with both length fields zero; it has no footer or digest.
    mHeartbeat = std::make_unique<ByteArray>(12);
    mHeartbeat->putInt32BE(0, static_cast<int32_t>(kHeartbeatMagic));
    mHeartbeat->putInt32BE(4, 0);
    mHeartbeat->putInt32BE(8, 0);
}

void PacketProtocol::wrapRaw(const uint8_t* data, int32_t length, PacketBuffer& out)
{
    if (length < 0)
        length = 0;
    ByteArray start(12);
    start.copyFrom(0, *mHeader, 0, 4);
    start.putInt32BE(4, length);
    // The negated length lets scan notice a damaged length before waiting for the payload: 5 is
    // sent as 00000005 and FFFFFFFB.
    start.putInt32BE(8, -length);
    out.appendRaw(start.getData(), 12);
    // The digest takes start, payload and footer in the order they are sent, because scan hashes
    // them as one run.
    mDigest->updateRaw(start.getData(), 12);
    out.appendRaw(data, length);
    mDigest->updateRaw(data, length);
    out.appendRaw(mFooter->getData(), 4);
    mDigest->updateRaw(mFooter->getData(), 4);
    std::unique_ptr<ByteArray> sum(mDigest->final());
    out.appendRaw(sum->getData(), sum->length());
}

// The third argument goes unused: the length field tells where the frame ends, so there is no
// search to resume.
FrameScan PacketProtocol::scan(const uint8_t* data, int32_t length, int32_t&)
{
    FrameScan frame;
    if (length < 12)
        return frame;
    const uint32_t magic = readUInt32BE(data);
    const int32_t n = static_cast<int32_t>(readUInt32BE(data + 4));
    const int32_t check = static_cast<int32_t>(readUInt32BE(data + 8));
    if (magic == kHeartbeatMagic) {
        if (n != 0 || check != 0)
            throw InvalidProtocolDataException(u"unknown command packet type");
        frame.kind = FrameScan::heartbeat;
        frame.consumed = 12;
        return frame;
    }
    if (magic != kMagic)
        throw InvalidProtocolDataException(u"header problem");
    // Added as unsigned, where wrapping is defined: 00000005 + FFFFFFFB gives 0.
    if (static_cast<uint32_t>(n) + static_cast<uint32_t>(check) != 0)
        throw InvalidProtocolDataException(u"corrupted length");
    // -2147483648 is its own negation, and any negative length passes the check above.
    if (n < 0)
        throw InvalidProtocolDataException(u"negative packet length");
    // A frame's whole length must fit in 32 signed bits: a longer one can never arrive, so
    // waiting for it would stall the connection for good.
    if (n > INT32_MAX - mOverhead)
        throw InvalidProtocolDataException(u"packet length exceeds the largest frame");
    // n + mOverhead cannot overflow after the check above.
    if (length < n + mOverhead)
        return frame;
    if (readUInt32BE(data + 12 + n) != kFooter)
        throw InvalidProtocolDataException(u"footer problem");
    // Covers the 12-byte start, n payload bytes and the 4-byte footer; the digest itself begins at
    // 16 + n.
    mDigest->updateRaw(data, 16 + n);
    std::unique_ptr<ByteArray> sum(mDigest->final());
    if (std::memcmp(sum->getData(), data + 16 + n, static_cast<size_t>(mDigestSize)) != 0)
        throw InvalidProtocolDataException(u"digests do not match");
    frame.kind = FrameScan::message;
    frame.payloadOffset = 12;
    frame.payloadLength = n;
    frame.consumed = n + mOverhead;
    return frame;
}

} // namespace wirelace
