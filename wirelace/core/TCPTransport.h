#pragma once
// A transport over one non-blocking TCP socket.
#include "wirelace/core/Transport.h"

namespace wirelace {

class TCPSocket;

class TCPTransport : public Transport {
public:
    TCPTransport(const std::u16string& host, uint16_t port);
    // Over a socket that a listening socket accepted.
    explicit TCPTransport(std::unique_ptr<TCPSocket> accepted);
    ~TCPTransport() override;

    int32_t write(const uint8_t* data, int32_t length) override;
    std::unique_ptr<ByteArray> read() override;
    int32_t readInto(PacketBuffer& into) override;
    void close() override;
    void open() override;
    bool isOpenPending() override;
    bool finishOpen() override;
    bool isClosed() override;
    uint16_t getLocalPort() override;
    void getLocalAddress(std::u16string& out) override;
    uint16_t getRemotePort() override;
    void getRemoteAddress(std::u16string& out) override;
    void getTypeName(std::u16string& out) override;

    static int32_t getInstanceCount();

    static constexpr int32_t kReadRoom = 8192;

private:
    // The transport is the socket's one owner.
    std::unique_ptr<TCPSocket> mSocket;
    std::u16string mHost;
    uint16_t mPort;
    uint8_t mReadBuffer[kReadRoom];
};

// Same bytes on the wire as TCPTransport: no cipher is applied, peers rely on that.
class TCPEncryptedTransport : public TCPTransport {
public:
    using TCPTransport::TCPTransport;
};

// A new transport over a socket that a listening socket accepted.
std::unique_ptr<Transport> wrapAcceptedSocket(std::unique_ptr<TCPSocket> accepted);

} // namespace wirelace
