#include "wirelace/core/LineProtocol.h"

#include <cstring>

#include "wirelace/core/InternalException.h"
#include "wirelace/core/PacketBuffer.h"

namespace wirelace {

namespace {

const uint8_t kNetAscii[] = { 0x0D, 0x0A };
const uint8_t kUnix[] = { 0x0A };

} // namespace

LineProtocol::LineProtocol(const std::u16string& parameter)
{
    if (parameter == u"NETASCII") {
        terminator = kNetAscii;
        terminatorLength = 2;
    } else if (parameter == u"UNIX") {
        terminator = kUnix;
        terminatorLength = 1;
    } else {
        throw InvalidProtocolSpecificationException(u"LineProtocol did not recognize parameter: " + parameter);
    }
}

void LineProtocol::wrapRaw(const uint8_t* data, int32_t length, PacketBuffer& out)
{
    if (length > 0 &&
        (std::memchr(data, 0x0D, static_cast<size_t>(length)) != nullptr ||
         std::memchr(data, 0x0A, static_cast<size_t>(length)) != nullptr))
        throw InvalidProtocolDataException(u"input data contained [CR/LF] in LineProtocol::wrap()");
    out.appendRaw(data, length);
    out.appendRaw(terminator, terminatorLength);
}

FrameScan LineProtocol::scan(const uint8_t* data, int32_t length, int32_t& resumeAt)
{
    FrameScan frame;
    if (length < terminatorLength)
        return frame;
    const uint8_t first = terminator[0];
    int32_t i = resumeAt > 0 && resumeAt < length ? resumeAt : 0;
    const int32_t lastStart = length - terminatorLength; // last i whose terminator fits
    while (i <= lastStart) {
        const void* hit = std::memchr(data + i, first, static_cast<size_t>(lastStart - i + 1));
        if (hit == nullptr)
            break;
        i = static_cast<int32_t>(static_cast<const uint8_t*>(hit) - data);
        if (terminatorLength == 1 ||
            std::memcmp(data + i + 1, terminator + 1, static_cast<size_t>(terminatorLength - 1)) == 0) {
            frame.kind = FrameScan::Message;
            frame.payloadLength = i;
            frame.consumed = i + terminatorLength;
            resumeAt = 0;
            return frame;
        }
        ++i;
    }
    // Positions before this one cannot start a terminator, whatever arrives later.
    resumeAt = lastStart + 1;
    return frame;
}

} // namespace wirelace
