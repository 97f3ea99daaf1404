#pragma once
// A non-blocking listening TCP socket: bound, listening, accepting without waiting.
#include <netinet/in.h>

#include <cstdint>
#include <memory>
#include <string>

#include "wirelace/core/SocketSupport.h"

namespace wirelace {

class TCPSocket;

class TCPListeningSocket {
public:
    TCPListeningSocket();
    ~TCPListeningSocket();
    TCPListeningSocket(const TCPListeningSocket&) = delete;
    TCPListeningSocket& operator=(const TCPListeningSocket&) = delete;

    // Binds to the port on the host's address (any address for an empty host) and listens.
    void open(uint16_t port, const std::u16string& host);
    void openAnyAddress(uint16_t port) { open(port, std::u16string()); }
    // A new configured socket for one waiting connection, or null when none waits.
    std::unique_ptr<TCPSocket> accept();
    void close();
    void configure();
    bool isOpen() const { return mState == opened; }
    bool isClosed() const { return mState == closed; }
    uint16_t getLocalPort();
    void getLocalAddressString(std::u16string& out);
    int32_t state() const { return mState; }

private:
    void bindAndListen(uint16_t port, const std::u16string& host);
    const sockaddr_in* localAddress();

    int mSocket = -1;
    int32_t mState = virginSocket;
    sockaddr_in mLocalAddress {};
};

} // namespace wirelace
