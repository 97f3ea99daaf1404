/*
 * Keeps lists of raw pointers to the existing sockets, behind one lazily created instance. Sockets
 * are added by the note methods and removed by the forget methods, and the static IfAlive variants
 * cover sockets that outlive the registry.
 */
#include "wirelace/core/WinsockSupport.h"

#include <algorithm>

#include "wirelace/core/TCPListeningSocket.h"
#include "wirelace/core/TCPSocket.h"

namespace wirelace {

namespace {

// A socket that is not listed is ignored, as happens when it was made under an earlier registry.
template <class Socket>
void forget(std::vector<Socket*>& sockets, Socket* socket)
{
    auto found = std::find(sockets.begin(), sockets.end(), socket);
    if (found != sockets.end())
        sockets.erase(found);
}

} // namespace

WinsockSupport* WinsockSupport::sInstance = nullptr;

WinsockSupport* WinsockSupport::instance()
{
    // After destroyInstance this makes a fresh registry with empty lists; sockets made earlier are
    // not listed again.
    if (sInstance == nullptr)
        sInstance = new WinsockSupport();
    return sInstance;
}

WinsockSupport::WinsockSupport() : Singleton(u"WinsockSupport")
{
}

void WinsockSupport::destroyInstance()
{
    // Called on the instance itself, this ends the object's life, so only the static pointer may
    // be touched afterwards.
    delete sInstance;
    sInstance = nullptr;
}

WinsockSupport::~WinsockSupport()
{
    // The sockets still listed belong to live transports and listeners: they are closed
    // and freed by those owners, which may outlive this registry.
    if (sInstance == this)
        sInstance = nullptr;
}

std::unique_ptr<TCPSocket> WinsockSupport::createTCPSocket()
{
    return std::make_unique<TCPSocket>();
}

std::unique_ptr<TCPListeningSocket> WinsockSupport::createListeningSocket()
{
    return std::make_unique<TCPListeningSocket>();
}

void WinsockSupport::noteTCPSocket(TCPSocket* socket)
{
    mTCPSockets.push_back(socket);
}

void WinsockSupport::noteListeningSocket(TCPListeningSocket* socket)
{
    mListeningSockets.push_back(socket);
}

void WinsockSupport::forgetTCPSocket(TCPSocket* socket)
{
    forget(mTCPSockets, socket);
}

void WinsockSupport::forgetListeningSocket(TCPListeningSocket* socket)
{
    forget(mListeningSockets, socket);
}

void WinsockSupport::forgetTCPSocketIfAlive(TCPSocket* socket)
{
    // Tests the pointer instead of calling instance(), which would create a new registry just to
    // remove a socket from it.
    if (sInstance)
        sInstance->forgetTCPSocket(socket);
}

void WinsockSupport::forgetListeningSocketIfAlive(TCPListeningSocket* socket)
{
    if (sInstance)
        sInstance->forgetListeningSocket(socket);
}

} // namespace wirelace
