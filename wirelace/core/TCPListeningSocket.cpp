/*
 * Owns one IPv4 listening descriptor and guards it with a state. A successful open() leads from
 * virginSocket through bound to opened, and close() leads on to closed; a failed bind, listen or
 * accept ends in badSocket. Each operation switches on the state first and throws when it does not
 * fit, so open() works once per object. configure() has to come before accept() for accepting not
 * to wait.
 */
#include "wirelace/core/TCPListeningSocket.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "wirelace/core/InternalException.h"
#include "wirelace/core/TCPSocket.h"
#include "wirelace/core/WinsockSupport.h"

namespace wirelace {

namespace {

// Operation "open" with word "already bound" gives "attempt to TCPListeningSocket::open() already
// bound".
std::u16string listenerStateError(const char16_t* operation, const char16_t* word)
{
    return std::u16string(u"attempt to TCPListeningSocket::") + operation + u"() " + word;
}

} // namespace

TCPListeningSocket::TCPListeningSocket()
{
    // SOCK_CLOEXEC keeps a program started by this process from inheriting the descriptor and
    // holding the port.
    mSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (mSocket < 0)
        throw NetworkSocketException(u"could not create socket: " + formatSocketError(u"socket()", errno));
    // Noted only once the descriptor exists: after the throw above no destructor runs, so an
    // earlier entry would be left pointing to a dead object.
    WinsockSupport::instance()->noteListeningSocket(this);
}

TCPListeningSocket::~TCPListeningSocket()
{
    // close() leaves -1 here, which prevents a second close of a number the system may have given
    // to another file by then. A badSocket still has its descriptor, and this is where it is
    // released.
    if (mSocket >= 0)
        ::close(mSocket);
    mSocket = -1;
    mState = closed;
    WinsockSupport::forgetListeningSocketIfAlive(this);
}

void TCPListeningSocket::configure()
{
    setNonBlocking(mSocket);
}

void TCPListeningSocket::open(uint16_t port, const std::u16string& host)
{
    switch (mState) {
    case badSocket:
        throw NetworkSocketException(listenerStateError(u"open", u"BAD_SOCKET"));
    case virginSocket:
        bindAndListen(port, host);
        return;
    case bound:
        throw NetworkSocketException(listenerStateError(u"open", u"already bound"));
    case opened:
        throw NetworkSocketException(listenerStateError(u"open", u"already open"));
    case closed:
        throw NetworkSocketException(listenerStateError(u"open", u"already closed"));
    default:
        throw NetworkSocketException(listenerStateError(u"open", u"unknown state"));
    }
}

// Advances the state after each successful system call. A failure sets badSocket, from which no
// operation leads back; another try needs a new object.
void TCPListeningSocket::bindAndListen(uint16_t port, const std::u16string& host)
{
    sockaddr_in address {};
    if (host.empty()) {
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_ANY);
    } else {
        address = resolveHostAddress(host, port);
    }
    // Lets a restarted process bind the port while connections of the previous run still linger in
    // TIME_WAIT.
    int on = 1;
    ::setsockopt(mSocket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(mSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // Saved at once, because later calls may overwrite errno before the message is built.
        const int error = errno;
        mState = badSocket;
        throw NetworkSocketException(formatSocketError(u"bind()", error));
    }
    mState = bound;
    // 200 is the requested length of the queue of connections waiting for accept(); the system may
    // cap it lower.
    if (::listen(mSocket, 200) != 0) {
        const int error = errno;
        mState = badSocket;
        throw NetworkSocketException(formatSocketError(u"listen()", error));
    }
    mState = opened;
}

std::unique_ptr<TCPSocket> TCPListeningSocket::accept()
{
    switch (mState) {
    case badSocket:
        throw NetworkSocketException(listenerStateError(u"accept", u"BAD_SOCKET"));
    case virginSocket:
        throw NetworkSocketException(listenerStateError(u"accept", u"VIRGIN_SOCKET"));
    case bound:
        throw NetworkSocketException(listenerStateError(u"accept", u"BOUND"));
    case opened:
        break;
    case closed:
        throw NetworkSocketException(listenerStateError(u"accept", u"already closed"));
    default:
        throw NetworkSocketException(listenerStateError(u"accept", u"unknown state"));
    }
    // Sets close-on-exec in the same step, leaving no gap in which another thread could fork and
    // exec. The peer's address is not needed here, hence the null pointers.
    const int handle = ::accept4(mSocket, nullptr, nullptr, SOCK_CLOEXEC);
    if (handle < 0) {
        const int error = errno;
        // Transient: a connection that the peer dropped before we took it, a network error
        // that Linux passes on from the pending connection, or descriptors or memory running
        // out for a moment. The connection (if any) waits in the queue for the next pass.
        switch (error) {
        case EAGAIN:
#if EWOULDBLOCK != EAGAIN
        // Where both constants have the same value, as on Linux, a second case label for it would
        // not compile.
        case EWOULDBLOCK:
#endif
        case EINTR:
        case ECONNABORTED:
        case EPROTO:
        case ENETDOWN:
        case ENETUNREACH:
        case EHOSTDOWN:
        case EHOSTUNREACH:
        case ENONET:
        case ENOPROTOOPT:
        case EOPNOTSUPP:
        case EMFILE:
        case ENFILE:
        case ENOBUFS:
        case ENOMEM:
            // The state stays opened, so the caller can simply try again on its next pass.
            return nullptr;
        default:
            break;
        }
        // Errors not listed above count as permanent. isOpen() is false from here on and further
        // accepts throw.
        mState = badSocket;
        throw NetworkSocketException(formatSocketError(u"connect()", error));
    }
    // The TCPSocket takes the handle first, so it is destroyed along with the handle if
    // configure() throws. An accepted descriptor does not inherit non-blocking mode on Linux and
    // needs its own configure().
    auto accepted = std::make_unique<TCPSocket>(handle);
    accepted->configure();
    return accepted;
}

void TCPListeningSocket::close()
{
    switch (mState) {
    case badSocket:
        throw NetworkSocketException(listenerStateError(u"close", u"BAD_SOCKET"));
    case virginSocket:
        throw NetworkSocketException(listenerStateError(u"close", u"VIRGIN_SOCKET"));
    case bound:
    case opened:
        ::close(mSocket);
        mSocket = -1;
        mState = closed;
        return;
    case closed:
        throw NetworkSocketException(listenerStateError(u"close", u"already closed"));
    default:
        throw NetworkSocketException(listenerStateError(u"close", u"unknown state"));
    }
}

const sockaddr_in* TCPListeningSocket::localAddress()
{
    // Family 0 means the address has not been read yet. The first successful reading is kept, so
    // it can still be given after close(), when there is no descriptor left to ask.
    if (mLocalAddress.sin_family == 0 && mState != closed && mState != badSocket) {
        sockaddr_in address {};
        socklen_t size = sizeof address;
        if (::getsockname(mSocket, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            mLocalAddress = address;
        else if (errno != ENOTCONN)
            throw NetworkSocketException(formatSocketError(u"getpeername()", errno));
    }
    return mLocalAddress.sin_family == 0 ? nullptr : &mLocalAddress;
}

uint16_t TCPListeningSocket::getLocalPort()
{
    return portOf(localAddress());
}

void TCPListeningSocket::getLocalAddressString(std::u16string& out)
{
    out = addressTextOf(localAddress());
}

} // namespace wirelace
