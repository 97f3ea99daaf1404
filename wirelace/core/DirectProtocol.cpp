/*
 * Passes bytes through unchanged in both directions, so message borders are not kept: with 5 bytes
 * buffered, scan() reports one message that consumes 5 and has a payload of 5.
 */
#include "wirelace/core/DirectProtocol.h"

#include "wirelace/core/InternalException.h"
#include "wirelace/core/PacketBuffer.h"

namespace wirelace {

DirectProtocol::DirectProtocol(const std::u16string& parameter)
{
    if (!parameter.empty())
        throw InvalidProtocolSpecificationException(u"parameter was not blank");
}

void DirectProtocol::wrapRaw(const uint8_t* data, int32_t length, PacketBuffer& out)
{
    out.appendRaw(data, length);
}

FrameScan DirectProtocol::scan(const uint8_t*, int32_t length, int32_t&)
{
    FrameScan frame;
    // With nothing buffered the frame goes back as constructed, not as an empty message.
    if (length <= 0)
        return frame;
    frame.kind = FrameScan::message;
    frame.consumed = length;
    frame.payloadLength = length;
    return frame;
}

} // namespace wirelace
