#pragma once
// Self-checking datagrams: a 16-bit total length, the payload and an MD5 digest. One
// datagram is one frame.
#include "wirelace/core/Protocol.h"

namespace wirelace {

class DigestHolder;

class UnreliableProtocol : public Protocol {
public:
    explicit UnreliableProtocol(const std::u16string& parameter);
    ~UnreliableProtocol() override;

    void wrapRaw(const uint8_t* data, int32_t length, PacketBuffer& out) override;
    bool acceptsBinaryData() override { return true; }
    void getName(std::u16string& out) override { out = u"unreliable"; }
    FrameScan scan(const uint8_t* data, int32_t length, int32_t& resumeAt) override;
    int32_t getOverhead() const { return mOverhead; }

private:
    std::unique_ptr<DigestHolder> mDigest;
    int32_t mDigestSize;
    int32_t mOverhead;
    int32_t mMaxPayload;
};

} // namespace wirelace
