/*
 * Holds what the framings share and chooses between them. Both unwrap forms here end in
 * unwrapBytes, which lets the subclass's scan find the frame and then copies the payload out.
 * createProtocol picks the subclass by the name before the colon and hands it the rest.
 */
#include "wirelace/core/Protocol.h"

#include "wirelace/core/ByteArray.h"
#include "wirelace/core/DirectProtocol.h"
#include "wirelace/core/InternalException.h"
#include "wirelace/core/LineProtocol.h"
#include "wirelace/core/PacketBuffer.h"
#include "wirelace/core/PacketProtocol.h"
#include "wirelace/core/UnreliableProtocol.h"

namespace wirelace {

Protocol::~Protocol() = default;

void Protocol::wrap(const ByteArray& message, PacketBuffer& out)
{
    wrapRaw(message.getData(), message.length(), out);
}

std::unique_ptr<UnwrapResult> Protocol::unwrap(const PacketBuffer& input)
{
    return unwrapBytes(input.data(), input.size());
}

std::unique_ptr<UnwrapResult> Protocol::unwrapArray(const ByteArray& input)
{
    return unwrapBytes(input.getData(), input.length());
}

// The input stays untouched, so the caller must drop result->consumed bytes itself before the next
// call. An exception from scan passes straight through.
std::unique_ptr<UnwrapResult> Protocol::unwrapBytes(const uint8_t* data, int32_t length)
{
    // Each call looks from the start; a caller that wants to keep its progress uses scan directly.
    int32_t resumeAt = 0;
    const FrameScan frame = scan(data, length, resumeAt);
    if (frame.kind == FrameScan::incomplete)
        return nullptr;
    auto result = std::make_unique<UnwrapResult>();
    result->consumed = frame.consumed;
    // A heartbeat leaves the payload null, while an empty message gets a payload of length 0.
    if (frame.kind == FrameScan::message)
        result->payload = std::make_unique<ByteArray>(data + frame.payloadOffset, frame.payloadLength, true);
    return result;
}

// Finds one frame at most, however large room is. frames[0] is overwritten even when the result is
// 0.
int32_t Protocol::scanFrames(const uint8_t* data, int32_t length, int32_t& resumeAt, FrameScan* frames, int32_t room)
{
    if (room < 1)
        return 0;
    frames[0] = scan(data, length, resumeAt);
    return frames[0].kind == FrameScan::incomplete ? 0 : 1;
}

std::unique_ptr<Protocol> createProtocol(const std::u16string& spec)
{
    const size_t colon = spec.find(u':');
    // Without a colon, substr up to npos takes the whole text. Only the first colon splits:
    // "packet:SHA" gives "packet" and "SHA".
    const std::u16string name = spec.substr(0, colon);
    const std::u16string parameter = colon == std::u16string::npos ? std::u16string() : spec.substr(colon + 1);
    if (name == u"packet")
        return std::make_unique<PacketProtocol>(parameter);
    if (name == u"line")
        return std::make_unique<LineProtocol>(parameter);
    if (name == u"unreliable")
        return std::make_unique<UnreliableProtocol>(parameter);
    if (name == u"direct")
        return std::make_unique<DirectProtocol>(parameter);
    throw InvalidProtocolSpecificationException(u"unrecognized protocol specification: " + spec);
}

} // namespace wirelace
