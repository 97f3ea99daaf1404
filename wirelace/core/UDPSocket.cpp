/*
 * Sends and receives IPv4 datagrams over a descriptor that exists from construction on. The
 * destination for sending comes from open or setRemoteAddress and is passed along with each
 * sendto. Each receiveFrom stores the sender separately, and the remote address and port queries
 * answer from that sender, not from the destination. The inherited mState decides whether open
 * merely re-targets and whether receiving is allowed.
 */
#include "wirelace/core/UDPSocket.h"

#include <arpa/inet.h>
#include <sys/socket.h>

#include <cerrno>

#include "wirelace/core/FatalError.h"
#include "wirelace/core/InternalException.h"

namespace wirelace {

namespace {

std::u16string receiveError(const char16_t* word)
{
    return std::u16string(u"attempt to receiveFrom() ") + word;
}

} // namespace

UDPSocket::UDPSocket()
{
    mSocket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    if (mSocket < 0)
        throw NetworkSocketException(u"could not create socket: " + formatSocketError(u"socket()", errno));
    // A datagram socket has no handshake to wait for, so it counts as opened at once and a
    // following open takes the re-targeting branch.
    mState = opened;
}

UDPSocket::~UDPSocket()
{
    release();
    mState = closed;
}

void UDPSocket::open(const std::u16string& host, uint16_t port)
{
    // An open datagram socket is re-targeted rather than refused.
    if (mState == opened)
        connectRaw(host, port);
    else
        FSSocket::open(host, port);
}

void UDPSocket::configure()
{
    setNonBlocking();
}

void UDPSocket::setReuseAddress()
{
    int on = 1;
    if (::setsockopt(mSocket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0)
        throw NetworkSocketException(formatSocketError(u"setsockopt(SO_REUSEADDR,1)", errno));
}

void UDPSocket::connectRaw(const std::u16string& host, uint16_t port)
{
    // Resolving comes first: if it throws, the previous destination and its flag stay as they
    // were.
    mDestination = resolveHostAddress(host, port);
    mRemoteAddressHasBeenSet = true;
    mState = opened;
}

// Takes an already resolved address and, unlike connectRaw, leaves mState alone.
void UDPSocket::setRemoteAddress(const sockaddr_in& address)
{
    mDestination = address;
    mRemoteAddressHasBeenSet = true;
}

void UDPSocket::bind(uint16_t port, const std::u16string& host)
{
    // The option must be set before the bind call below, because that is when the system checks
    // whether the address is in use.
    setReuseAddress();
    const sockaddr_in address = resolveHostAddress(host, port);
    if (::bind(mSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // Saved at once so that later steps cannot change errno before the message is built.
        const int error = errno;
        // From here receiveFrom refuses with BAD_SOCKET until the state becomes opened again, for
        // example through a later successful bind.
        mState = badSocket;
        throw NetworkSocketException(formatSocketError(u"bind()", error));
    }
    mState = opened;
}

void UDPSocket::connectToRemote()
{
    if (!mRemoteAddressHasBeenSet)
        assertionFailed(u"mRemoteAddressHasBeenSet");
    // On a datagram socket this exchanges no packets; the system just fixes the peer and from then
    // on delivers only datagrams from it.
    if (::connect(mSocket, reinterpret_cast<const sockaddr*>(&mDestination), sizeof mDestination) != 0 &&
        errno != EWOULDBLOCK && errno != EINPROGRESS)
        throw ConnectionLostException(formatSocketError(u"connect()", errno));
}

int32_t UDPSocket::sendRaw(const uint8_t* data, int32_t length)
{
    if (!mRemoteAddressHasBeenSet)
        assertionFailed(u"mRemoteAddressHasBeenSet");
    // MSG_NOSIGNAL makes a broken socket report an error instead of raising SIGPIPE in the host
    // process.
    return sendResult(::sendto(mSocket, data, static_cast<size_t>(length), MSG_NOSIGNAL,
                               reinterpret_cast<const sockaddr*>(&mDestination), sizeof mDestination),
                      length);
}

int32_t UDPSocket::receiveFrom(uint8_t* buffer, int32_t room)
{
    switch (mState) {
    case badSocket:
        throw NetworkSocketException(receiveError(u"BAD_SOCKET"));
    case virginSocket:
        throw NetworkSocketException(receiveError(u"VIRGIN_SOCKET"));
    case openPending:
        throw NetworkSocketException(receiveError(u"OPEN_PENDING"));
    case opened:
        break;
    case closed:
        throw NetworkSocketException(receiveError(u"CLOSED"));
    default:
        throw NetworkSocketException(receiveError(u"unknown state"));
    }
    // A new zeroed record replaces the old one before each receive. If nothing arrives its family
    // stays 0, so getRemoteSocketAddress returns null rather than an earlier sender; pointers
    // obtained before this call are no longer valid.
    mLastSender = std::make_unique<sockaddr_in>();
    socklen_t size = sizeof(sockaddr_in);
    // One call takes one datagram; whatever exceeds room is cut off and lost.
    const ssize_t got = ::recvfrom(mSocket, buffer, static_cast<size_t>(room), 0,
                                   reinterpret_cast<sockaddr*>(mLastSender.get()), &size);
    if (got < 0) {
        const int error = errno;
        // Nothing waiting or an interrupted call is not a failure. An empty datagram also gives 0,
        // so callers cannot tell these cases apart.
        if (error == EAGAIN || error == EWOULDBLOCK || error == EINTR)
            return 0;
        throw ConnectionLostException(formatSocketError(u"recv()", error));
    }
    return static_cast<int32_t>(got);
}

const sockaddr_in* UDPSocket::getRemoteSocketAddress()
{
    return mLastSender && mLastSender->sin_family == AF_INET ? mLastSender.get() : nullptr;
}

uint16_t UDPSocket::getRemotePort()
{
    return portOf(getRemoteSocketAddress());
}

void UDPSocket::getRemoteAddressString(std::u16string& out)
{
    out = addressTextOf(getRemoteSocketAddress());
}

} // namespace wirelace
