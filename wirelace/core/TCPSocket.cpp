/*
 * Creates a stream descriptor or adopts an accepted one, and keeps WinsockSupport informed: both
 * constructors note the socket, the destructor forgets it. A created socket starts as
 * virginSocket, an adopted one as opened. Neither constructor calls configure(), so the user of
 * the socket must do so.
 */
#include "wirelace/core/TCPSocket.h"

#include <netinet/tcp.h>
#include <sys/socket.h>

#include <cerrno>

#include "wirelace/core/InternalException.h"
#include "wirelace/core/WinsockSupport.h"

namespace wirelace {

TCPSocket::TCPSocket()
{
    mSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (mSocket < 0)
        throw NetworkSocketException(u"could not create socket: " + formatSocketError(u"socket()", errno));
    mState = virginSocket;
    WinsockSupport::instance()->noteTCPSocket(this);
}

TCPSocket::TCPSocket(int acceptedHandle)
{
    mSocket = acceptedHandle;
    mState = opened;
    WinsockSupport::instance()->noteTCPSocket(this);
}

TCPSocket::~TCPSocket()
{
    release();
    mState = closed;
    WinsockSupport::forgetTCPSocketIfAlive(this);
}

void TCPSocket::configure()
{
    setNonBlocking();
    int on = 1;
    // Without this, small writes could be held back until earlier data is acknowledged.
    if (::setsockopt(mSocket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) != 0)
        throw NetworkSocketException(formatSocketError(u"setsockopt(TCP_NODELAY,1)", errno));
}

} // namespace wirelace
