#pragma once
// A transport over one datagram socket: each write is one datagram to the destination that
// the host set; each read is one datagram from anyone.
#include <netinet/in.h>

#include "wirelace/core/Transport.h"

namespace wirelace {

class UDPSocket;

class UDPTransport : public Transport {
public:
    explicit UDPTransport(uint16_t port);
    ~UDPTransport() override;

    int32_t write(const uint8_t* data, int32_t length) override;
    std::unique_ptr<ByteArray> read() override;
    void close() override;
    void open() override;
    bool isOpenPending() override { return false; }
    bool finishOpen() override;
    bool isClosed() override;
    uint16_t getLocalPort() override { return mPort; }
    void getLocalAddress(std::u16string& out) override;
    uint16_t getRemotePort() override { return mPort; }
    void getRemoteAddress(std::u16string& out) override;
    void getTypeName(std::u16string& out) override;

    int32_t writeTo(const sockaddr_in& destination, const uint8_t* data, int32_t length);
    int32_t writeArrayTo(const sockaddr_in& destination, const ByteArray& data);
    void getLastSender(sockaddr_in& out) const { out = mLastSender; }
    // Binds the open socket to the port on the local host's address.
    void bindToPort();
    void connectSocket();
    static int32_t getInstanceCount();

    static constexpr int32_t kReadRoom = 65536;

private:
    uint16_t mPort;
    std::unique_ptr<UDPSocket> mSocket;
    sockaddr_in mLastSender {};
    sockaddr_in mDestination {};
};

} // namespace wirelace
