/*
 * Keeps the two directions apart: mDestination is where datagrams go, mLastSender is where the
 * latest one came from, and the remote address queries use the latter.
 */
#pragma once
// A non-blocking datagram socket; "opening" it only sets where datagrams go.
#include <memory>

#include "wirelace/core/FSSocket.h"

namespace wirelace {

class UDPSocket : public FSSocket {
public:
    UDPSocket();
    ~UDPSocket() override;

    void open(const std::u16string& host, uint16_t port) override;
    uint16_t getRemotePort() override;
    void getRemoteAddressString(std::u16string& out) override;
    void configure() override;

    // State-checked receive that also records the sender.
    int32_t receiveFrom(uint8_t* buffer, int32_t room);
    void bind(uint16_t port, const std::u16string& host);
    void setReuseAddress();
    void setRemoteAddress(const sockaddr_in& address);
    void connectToRemote();
    // Valid only until the next receiveFrom, which replaces the record.
    const sockaddr_in* getLastSenderAddress() const { return mLastSender.get(); }
    const sockaddr_in* getRemoteSocketAddress() override;

protected:
    void connectRaw(const std::u16string& host, uint16_t port) override;
    int32_t sendRaw(const uint8_t* data, int32_t length) override;

private:
    std::unique_ptr<sockaddr_in> mLastSender;
    sockaddr_in mDestination {};
    // Tells a chosen destination from the zeroed initial one; sendRaw and connectToRemote require
    // it.
    bool mRemoteAddressHasBeenSet = false;
};

} // namespace wirelace
