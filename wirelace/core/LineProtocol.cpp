/*
 * Frames text lines by adding a terminator on output and searching for it on input. The
 * constructor picks the terminator, and wrapRaw() and scanFrames() both work from it. scan() is
 * scanFrames() with room for one frame.
 */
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
        mTerminator = kNetAscii;
        mTerminatorLength = 2;
    } else if (parameter == u"UNIX") {
        mTerminator = kUnix;
        mTerminatorLength = 1;
    } else {
        throw InvalidProtocolSpecificationException(u"LineProtocol did not recognize parameter: " + parameter);
    }
}

// Either byte is refused in both modes, even a lone CR under "UNIX". The check comes before the
// first append, so bad data leaves out unchanged.
void LineProtocol::wrapRaw(const uint8_t* data, int32_t length, PacketBuffer& out)
{
    if (length > 0 &&
        (std::memchr(data, 0x0D, static_cast<size_t>(length)) != nullptr ||
         std::memchr(data, 0x0A, static_cast<size_t>(length)) != nullptr))
        throw InvalidProtocolDataException(u"input data contained [CR/LF] in LineProtocol::wrap()");
    out.appendRaw(data, length);
    out.appendRaw(mTerminator, mTerminatorLength);
}

FrameScan LineProtocol::scan(const uint8_t* data, int32_t length, int32_t& resumeAt)
{
    FrameScan frame;
    scanFrames(data, length, resumeAt, &frame, 1);
    return frame;
}

// Offsets in each frame count from that frame's own start, and resumeAt from the first byte after
// the last frame, so the caller must drop the consumed bytes before the next call. With CR LF and
// the 7 bytes "ab", CR, LF, "cd", CR, the frame has payload 2 and consumed 4. The search then
// stops at position 6, giving resumeAt 2, and the final CR is looked at again once more data
// arrives.
int32_t LineProtocol::scanFrames(const uint8_t* data, int32_t length, int32_t& resumeAt, FrameScan* frames,
                                 int32_t room)
{
    const uint8_t first = mTerminator[0];
    const int32_t lastStart = length - mTerminatorLength; // last position whose terminator fits
    int32_t found = 0;
    int32_t at = 0; // where the frame being looked for starts
    int32_t from = resumeAt > 0 && resumeAt < length ? resumeAt : 0;
    while (found < room && from <= lastStart) {
        // The range ends at lastStart, which keeps hit[1] below inside the data.
        const auto* hit = static_cast<const uint8_t*>(std::memchr(data + from, first, size_t(lastStart - from + 1)));
        if (hit == nullptr) {
            // Positions before this one cannot start a terminator, whatever arrives later.
            from = lastStart + 1;
            break;
        }
        const int32_t i = static_cast<int32_t>(hit - data);
        if (mTerminatorLength == 2 && hit[1] != mTerminator[1]) {
            from = i + 1;
            continue;
        }
        FrameScan& frame = frames[found++];
        frame.kind = FrameScan::message;
        frame.payloadOffset = 0;
        frame.payloadLength = i - at;
        frame.consumed = i + mTerminatorLength - at;
        at = i + mTerminatorLength;
        from = at;
    }
    resumeAt = from - at;
    return found;
}

} // namespace wirelace
