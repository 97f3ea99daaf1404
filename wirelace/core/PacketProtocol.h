#pragma once
// A stream framing: magic, length, negated length, payload, footer and a digest chosen by
// name; 12-byte heartbeat frames keep an idle link alive.
#include "wirelace/core/Protocol.h"

namespace wirelace {

class DigestHolder;

class PacketProtocol : public Protocol {
public:
    static constexpr uint32_t kMagic = 0xFEEDBEEF;
    static constexpr uint32_t kHeartbeatMagic = 0xFEEDC0DE;
    static constexpr uint32_t kFooter = 0xDEADFACE;

    // The parameter names the digest method; empty means "SHA".
    explicit PacketProtocol(const std::u16string& parameter);
    ~PacketProtocol() override;

    void wrapRaw(const uint8_t* data, int32_t length, PacketBuffer& out) override;
    const ByteArray* getHeartbeatPacket() override { return mHeartbeat.get(); }
    bool acceptsBinaryData() override { return true; }
    void getName(std::u16string& out) override { out = u"packet"; }
    FrameScan scan(const uint8_t* data, int32_t length, int32_t& resumeAt) override;
    int32_t getOverhead() const { return mOverhead; }

private:
    void init(const std::u16string& digestMethod);

    std::unique_ptr<DigestHolder> mDigest;
    int32_t mDigestSize = 0;
    int32_t mOverhead = 0;
    std::unique_ptr<ByteArray> mHeader;
    std::unique_ptr<ByteArray> mFooter;
    std::unique_ptr<ByteArray> mHeartbeat;
};

} // namespace wirelace
