#pragma once
// The socket layer's registry: makes and tracks the TCP sockets and listening sockets, so
// that tearing the library down closes every socket it still holds. POSIX sockets need no
// start-up call, so the registry only does the book-keeping.
#include <vector>

#include "wirelace/core/Singleton.h"

namespace wirelace {

class TCPSocket;
class TCPListeningSocket;

class WinsockSupport : public Singleton {
public:
    // The registry, created on first use.
    static WinsockSupport* instance();
    // Deletes the registry and every socket it still holds.
    void destroyInstance() override;
    // The socket layer's registry outlives every object that may still own sockets.
    bool isEarlyDestroyable() const override { return false; }

    TCPSocket* createTCPSocket();
    TCPListeningSocket* createListeningSocket();
    void forgetTCPSocket(TCPSocket* socket);
    void forgetListeningSocket(TCPListeningSocket* socket);
    static void forgetTCPSocketIfAlive(TCPSocket* socket);
    static void forgetListeningSocketIfAlive(TCPListeningSocket* socket);
    static bool isAlive() { return sInstance != nullptr; }

private:
    WinsockSupport();
    ~WinsockSupport() override;

    std::vector<TCPSocket*> mTCPSockets;
    std::vector<TCPListeningSocket*> mListeningSockets;
    static WinsockSupport* sInstance;
};

} // namespace wirelace
