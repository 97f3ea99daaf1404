#pragma once
// A listener over one non-blocking listening TCP socket.
#include <memory>

#include "wirelace/core/Listener.h"

namespace wirelace {

class TCPListeningSocket;

class TCPListener : public Listener {
public:
    // "tcp:host:port": binds to the host's address (every local address for an empty host)
    // and listens. Throws NetworkSocketException when binding or listening fails.
    TCPListener(const std::u16string& transportSpec, const std::u16string& protocolSpec, ConnectionDomain* domain);
    ~TCPListener() override;

    // Accepts until none waits or the deadline has passed; a deadline already passed accepts
    // nothing. A failure that ends the listening socket throws ListenerAcceptException.
    void acceptConnections(int64_t deadline) override;
    bool isOpen() override;
    // Closes the socket; with a domain, the domain then removes and deletes this listener.
    void close() override;
    // "tcp:" + address + ":" + port for every local address, joined with "|".
    void describe(std::u16string& out) override;

    // Still owned by the listener.
    TCPListeningSocket* getSocket() const { return mSocket.get(); }

private:
    // The listener makes its socket itself and is its one owner.
    std::unique_ptr<TCPListeningSocket> mSocket;
};

} // namespace wirelace
