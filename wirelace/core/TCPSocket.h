#pragma once
// A non-blocking TCP stream socket without Nagle delay.
#include "wirelace/core/FSSocket.h"

namespace wirelace {

class TCPSocket : public FSSocket {
public:
    TCPSocket();
    // Over a descriptor that a listening socket accepted: open from the start.
    explicit TCPSocket(int acceptedHandle);
    ~TCPSocket() override;

    void configure() override;
};

} // namespace wirelace
