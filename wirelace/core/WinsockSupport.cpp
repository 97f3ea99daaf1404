#include "wirelace/core/WinsockSupport.h"

#include <algorithm>

#include "wirelace/core/TCPListeningSocket.h"
#include "wirelace/core/TCPSocket.h"

namespace wirelace {

WinsockSupport* WinsockSupport::sInstance = nullptr;

WinsockSupport* WinsockSupport::instance()
{
    if (sInstance == nullptr)
        sInstance = new WinsockSupport();
    return sInstance;
}

WinsockSupport::WinsockSupport() : Singleton(u"WinsockSupport")
{
}

void WinsockSupport::destroyInstance()
{
    delete sInstance;
    sInstance = nullptr;
}

WinsockSupport::~WinsockSupport()
{
    while (!mTCPSockets.empty())
        delete mTCPSockets.back(); // each socket's destructor removes itself
    while (!mListeningSockets.empty())
        delete mListeningSockets.back();
    sInstance = nullptr;
}

TCPSocket* WinsockSupport::createTCPSocket()
{
    TCPSocket* socket = new TCPSocket();
    mTCPSockets.push_back(socket);
    return socket;
}

TCPListeningSocket* WinsockSupport::createListeningSocket()
{
    TCPListeningSocket* socket = new TCPListeningSocket();
    mListeningSockets.push_back(socket);
    return socket;
}

void WinsockSupport::forgetTCPSocket(TCPSocket* socket)
{
    auto found = std::find(mTCPSockets.begin(), mTCPSockets.end(), socket);
    if (found != mTCPSockets.end())
        mTCPSockets.erase(found);
}

void WinsockSupport::forgetListeningSocket(TCPListeningSocket* socket)
{
    auto found = std::find(mListeningSockets.begin(), mListeningSockets.end(), socket);
    if (found != mListeningSockets.end())
        mListeningSockets.erase(found);
}

void WinsockSupport::forgetTCPSocketIfAlive(TCPSocket* socket)
{
    if (sInstance)
        sInstance->forgetTCPSocket(socket);
}

void WinsockSupport::forgetListeningSocketIfAlive(TCPListeningSocket* socket)
{
    if (sInstance)
        sInstance->forgetListeningSocket(socket);
}

} // namespace wirelace
