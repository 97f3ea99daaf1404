// Feeds peer bytes to one framing the way a connection does (in pieces, resuming its
// search) and checks every frame against a fresh unwrap of the same bytes.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "wirelace/core/ByteArray.h"
#include "wirelace/core/InternalException.h"
#include "wirelace/core/PacketBuffer.h"
#include "wirelace/core/Protocol.h"

#ifndef FRAMING
#error "FRAMING names the protocol specification"
#endif

using namespace wirelace;

// After each piece, a scan that keeps its resume position and an unwrap look at the same buffer,
// and the run aborts if they differ on failure, completeness, length or payload. Both protocol
// objects outlive a single input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 1 << 16)
        return 0;
    static std::unique_ptr<Protocol> stream = createProtocol(FRAMING);
    static std::unique_ptr<Protocol> fresh = createProtocol(FRAMING);
    // The first byte sets the piece length, 1 to 64: 0 gives 1, 63 gives 64, 64 gives 1 again.
    const size_t piece = data[0] % 64 + 1;
    ++data;
    --size;

    PacketBuffer buffer;
    int32_t resume = 0;
    size_t fed = 0;
    while (fed < size) {
        const size_t n = size - fed < piece ? size - fed : piece;
        buffer.appendRaw(data + fed, static_cast<int32_t>(n));
        fed += n;
        // One piece can complete several frames, so scanning repeats until the rest is incomplete.
        for (;;) {
            FrameScan frame;
            std::unique_ptr<UnwrapResult> expected;
            bool streamFailed = false;
            bool freshFailed = false;
            try {
                frame = stream->scan(buffer.data(), buffer.size(), resume);
            } catch (const InvalidProtocolDataException&) {
                streamFailed = true;
            }
            try {
                expected = fresh->unwrap(buffer);
            } catch (const InvalidProtocolDataException&) {
                freshFailed = true;
            }
            if (streamFailed != freshFailed)
                std::abort();
            if (streamFailed)
                return 0;
            if (frame.kind == FrameScan::incomplete) {
                if (expected)
                    std::abort();
                break;
            }
            // A frame that consumed nothing would keep this loop running for ever on the same
            // bytes.
            if (!expected || expected->consumed != frame.consumed || frame.consumed <= 0 ||
                frame.consumed > buffer.size())
                std::abort();
            // This must come before the payload comparison, which reads at these offsets.
            if (frame.payloadOffset < 0 || frame.payloadLength < 0 ||
                frame.payloadOffset + frame.payloadLength > frame.consumed)
                std::abort();
            // A frame may carry no payload; then the scan's kind must not be message.
            if ((frame.kind == FrameScan::message) != (expected->payload != nullptr))
                std::abort();
            if (expected->payload &&
                ByteArray(buffer.data() + frame.payloadOffset, frame.payloadLength, false) != *expected->payload)
                std::abort();
            buffer.consume(frame.consumed);
            // The old position counted from the start of the frame just consumed.
            resume = 0;
        }
    }
    return 0;
}
