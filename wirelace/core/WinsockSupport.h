#pragma once
// The socket layer's registry. It observes the sockets that exist (each socket lists itself
// when made and leaves when destroyed) but owns none of them: a socket belongs to its
// transport or its listener alone, so tearing the registry down never pulls a socket from
// under a connection that is still alive. POSIX sockets need no start-up call, so the
// registry only does this book-keeping.
#include <cstddef>
#include <memory>
#include <vector>

#include "wirelace/core/Singleton.h"

namespace wirelace {

class TCPSocket;
class TCPListeningSocket;

class WinsockSupport : public Singleton {
public:
    // The registry, created on first use.
    static WinsockSupport* instance();
    // Forgets every socket it observes; the sockets themselves stay with their owners.
    void destroyInstance() override;
    // The socket layer's registry outlives every object that may still own sockets.
    bool isEarlyDestroyable() const override { return false; }

    // New sockets for the caller to own.
    std::unique_ptr<TCPSocket> createTCPSocket();
    std::unique_ptr<TCPListeningSocket> createListeningSocket();

    // Called by the sockets themselves as they are made and destroyed.
    void noteTCPSocket(TCPSocket* socket);
    void noteListeningSocket(TCPListeningSocket* socket);
    void forgetTCPSocket(TCPSocket* socket);
    void forgetListeningSocket(TCPListeningSocket* socket);
    static void forgetTCPSocketIfAlive(TCPSocket* socket);
    static void forgetListeningSocketIfAlive(TCPListeningSocket* socket);
    static bool isAlive() { return sInstance != nullptr; }

    // How many sockets made since this registry came into being still exist.
    size_t tcpSocketCount() const { return mTCPSockets.size(); }
    size_t listeningSocketCount() const { return mListeningSockets.size(); }

private:
    WinsockSupport();
    ~WinsockSupport() override;

    std::vector<TCPSocket*> mTCPSockets;
    std::vector<TCPListeningSocket*> mListeningSockets;
    static WinsockSupport* sInstance;
};

} // namespace wirelace
