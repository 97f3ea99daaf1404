#pragma once
// Text lines separated by a terminator: CR LF ("NETASCII") or LF ("UNIX").
#include "wirelace/core/Protocol.h"

namespace wirelace {

class LineProtocol : public Protocol {
public:
    explicit LineProtocol(const std::u16string& parameter);

    void wrapRaw(const uint8_t* data, int32_t length, PacketBuffer& out) override;
    bool acceptsBinaryData() override { return mAcceptsBinary; }
    void getName(std::u16string& out) override { out = u"line"; }
    FrameScan scan(const uint8_t* data, int32_t length, int32_t& resumeAt) override;
    // Many lines per call: a line framing never finds bad data.
    int32_t scanFrames(const uint8_t* data, int32_t length, int32_t& resumeAt, FrameScan* frames,
                       int32_t room) override;

private:
    bool mAcceptsBinary = false;
    const uint8_t* mTerminator;
    int32_t mTerminatorLength;
};

} // namespace wirelace
