#pragma once
// No framing: the bytes as they are; everything buffered is one message.
#include "wirelace/core/Protocol.h"

namespace wirelace {

class DirectProtocol : public Protocol {
public:
    explicit DirectProtocol(const std::u16string& parameter);

    void wrapRaw(const uint8_t* data, int32_t length, PacketBuffer& out) override;
    bool acceptsBinaryData() override { return true; }
    void getName(std::u16string& out) override { out = u"direct"; }
    FrameScan scan(const uint8_t* data, int32_t length, int32_t& resumeAt) override;
};

} // namespace wirelace
