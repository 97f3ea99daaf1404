/*
 * Drives one socket descriptor through an explicit set of states and turns errno results into
 * library exceptions. The public calls switch on mState first and pass to the virtual raw calls
 * only in the states that allow it. A connect that can't finish at once leaves the state pending;
 * isOpenPending() then has to be called to move it on through finishConnect(), and until that
 * happens give() and receive() return 0. Nothing here creates the descriptor, so mSocket must hold
 * one before open() is called.
 */
#include "wirelace/core/FSSocket.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "wirelace/core/FatalError.h"
#include "wirelace/core/InternalException.h"
#include "wirelace/core/WinsockSupport.h"

namespace wirelace {

namespace {

// EINTR counts too: the interrupted call moved no bytes, so the caller sees 0 and simply tries
// again later.
bool wouldBlock(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

// For example, stateError(u"open", u"already open") gives "attempt to FSSocket::open() already
// open".
std::u16string stateError(const char16_t* operation, const char16_t* word)
{
    return std::u16string(u"attempt to FSSocket::") + operation + u"() " + word;
}

} // namespace

FSSocket::FSSocket()
{
    // Keeps the socket registry alive before any socket exists.
    WinsockSupport::instance();
}

FSSocket::~FSSocket()
{
    // Not close(), which throws in the virgin and bad states; a destructor must not throw.
    release();
}

void FSSocket::release()
{
    // The test and the reset to -1 make a second call harmless. Without them the destructor,
    // running after closeRaw(), would close a descriptor number that the system may have given to
    // someone else.
    if (mSocket >= 0) {
        ::shutdown(mSocket, SHUT_RDWR);
        ::close(mSocket);
        mSocket = -1;
    }
}

void FSSocket::setNonBlocking()
{
    wirelace::setNonBlocking(mSocket);
}

void FSSocket::open(const std::u16string& host, uint16_t port)
{
    switch (mState) {
    case badSocket:
        throw NetworkSocketException(stateError(u"open", u"BAD_SOCKET"));
    case virginSocket:
        connectRaw(host, port);
        return;
    case openPending:
        throw NetworkSocketException(stateError(u"open", u"already pending_open"));
    case opened:
        throw NetworkSocketException(stateError(u"open", u"already open"));
    case closed:
        throw NetworkSocketException(stateError(u"open", u"already closed"));
    default:
        throw NetworkSocketException(stateError(u"open", u"unknown state"));
    }
}

// A pending connect may be closed, which abandons it, and closing twice is a no-op. Only a socket
// that was never opened or went bad makes this throw.
void FSSocket::close()
{
    switch (mState) {
    case badSocket:
        throw NetworkSocketException(stateError(u"close", u"BAD_SOCKET"));
    case virginSocket:
        throw NetworkSocketException(stateError(u"close", u"VIRGIN_SOCKET"));
    case openPending:
    case opened:
        closeRaw();
        return;
    case closed:
        return;
    default:
        throw NetworkSocketException(stateError(u"close", u"unknown state"));
    }
}

int32_t FSSocket::give(const uint8_t* data, int32_t length)
{
    switch (mState) {
    case badSocket:
        throw NetworkSocketException(stateError(u"give", u"BAD_SOCKET"));
    case virginSocket:
        throw NetworkSocketException(stateError(u"give", u"VIRGIN_SOCKET"));
    case openPending:
        return 0;
    case opened:
        return sendRaw(data, length);
    // A separate exception class lets callers tell use after closing from the other state errors.
    case closed:
        throw AlreadyClosedException(stateError(u"give", u"already closed"));
    default:
        throw NetworkSocketException(stateError(u"give", u"unknown state"));
    }
}

int32_t FSSocket::receive(uint8_t* buffer, int32_t room)
{
    switch (mState) {
    case badSocket:
        throw NetworkSocketException(stateError(u"receive", u"BAD_SOCKET"));
    case virginSocket:
        throw NetworkSocketException(stateError(u"receive", u"VIRGIN_SOCKET"));
    case openPending:
        return 0;
    case opened:
        return recvRaw(buffer, room);
    case closed:
        throw AlreadyClosedException(stateError(u"receive", u"already closed"));
    default:
        throw NetworkSocketException(stateError(u"receive", u"unknown state"));
    }
}

bool FSSocket::isOpenPending()
{
    // This poll is the step that turns openPending into opened, so isOpen() stays false after a
    // successful connect until this has run. It also lets out the exception of a failed connect.
    if (mState == openPending)
        finishConnect();
    return mState == openPending;
}

bool FSSocket::isOpen()
{
    return mState == opened;
}

bool FSSocket::isClosed()
{
    return mState == closed;
}

void FSSocket::connectRaw(const std::u16string& host, uint16_t port)
{
    // Done before mState changes, so an exception from here leaves the socket virgin and open()
    // may be called again.
    const sockaddr_in address = resolveHostAddress(host, port);
    if (::connect(mSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        mState = opened;
        return;
    }
    // Saved at once, because later library calls may overwrite errno.
    const int error = errno;
    // An interrupted connect goes on in the background, so EINTR means pending here, just like
    // EINPROGRESS.
    if (error == EINPROGRESS || error == EWOULDBLOCK || error == EINTR) {
        mState = openPending;
        return;
    }
    mState = badSocket;
    throw NetworkSocketException(formatSocketError(u"connect()", error));
}

void FSSocket::closeRaw()
{
    release();
    mState = closed;
}

void FSSocket::finishConnect()
{
    // The timeout of 0 makes poll() report the present state without waiting. An interrupted poll
    // or one with nothing ready leaves the state pending for the next call.
    pollfd entry { mSocket, POLLOUT, 0 };
    int ready = ::poll(&entry, 1, 0);
    if (ready < 0) {
        if (errno == EINTR)
            return;
        throw NetworkSocketException(formatSocketError(u"select() in finishConnect()", errno));
    }
    if (ready == 0)
        return;
    // A refused connect turns the socket writable with its error set, so the outcome is
    // only known from SO_ERROR.
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(mSocket, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
        error = errno;
    if (error == 0 && (entry.revents & POLLOUT) && !(entry.revents & POLLERR)) {
        mState = opened;
        return;
    }
    if (error != 0 || (entry.revents & (POLLERR | POLLHUP))) {
        // The state is set before the throw, so a caller that catches the exception finds
        // isClosed() true and doesn't poll this connect again.
        mState = closed;
        throw CanNotOpenException(u"open failed");
    }
    // Left for a ready answer with no socket error and none of POLLOUT, POLLERR or POLLHUP set.
    mState = badSocket;
    throw NetworkSocketException(u"can't happen in finishConnect() select(), said yes, found nothing");
}

int32_t FSSocket::sendRaw(const uint8_t* data, int32_t length)
{
    // MSG_NOSIGNAL: a peer that went away is an error to report, not a signal that ends the host.
    return sendResult(::send(mSocket, data, static_cast<size_t>(length), MSG_NOSIGNAL), length);
}

// Must run straight after the send call, since it reads errno. A short count is normal: if 400 of
// 1000 bytes were taken it returns 400, and the caller has to offer the other 600 again. A lost
// link throws but leaves mState at opened, so close() is still needed.
int32_t FSSocket::sendResult(ssize_t sent, int32_t length)
{
    if (sent < 0) {
        const int error = errno;
        if (wouldBlock(error))
            return 0;
        throw ConnectionLostException(formatSocketError(u"send()", error));
    }
    // More bytes than offered breaks an internal rule, so this raises FatalError, which handlers
    // for InternalException don't catch.
    if (sent > length)
        assertionFailed(u"bytes_sent <= len");
    if (sent == 0)
        throw ConnectionLostException(formatSocketError(u"send()", 0));
    return static_cast<int32_t>(sent);
}

int32_t FSSocket::recvRaw(uint8_t* buffer, int32_t room)
{
    const ssize_t got = ::recv(mSocket, buffer, static_cast<size_t>(room), 0);
    if (got < 0) {
        const int error = errno;
        if (wouldBlock(error))
            return 0;
        throw ConnectionLostException(formatSocketError(u"recv()", error));
    }
    if (got > room)
        assertionFailed(u"bytes_received <= len");
    // On a stream, 0 means the peer has ended its side, unlike "nothing yet", which arrives as an
    // error above. Room must be greater than 0, because a read with no room also returns 0.
    if (got == 0)
        throw ConnectionLostException(formatSocketError(u"recv()", 0));
    return static_cast<int32_t>(got);
}

std::optional<sockaddr_in> FSSocket::querySocketAddress(bool remote)
{
    if (mState != opened)
        return std::nullopt;
    sockaddr_in address {};
    socklen_t size = sizeof address;
    const int rc = remote ? ::getpeername(mSocket, reinterpret_cast<sockaddr*>(&address), &size)
                          : ::getsockname(mSocket, reinterpret_cast<sockaddr*>(&address), &size);
    if (rc == 0)
        return address;
    // The link can go away while mState still says opened; that counts as "no address", not as a
    // failure.
    if (errno == ENOTCONN)
        return std::nullopt;
    throw NetworkSocketException(formatSocketError(u"getpeername()", errno));
}

const sockaddr_in* FSSocket::getLocalSocketAddress()
{
    // Family 0 marks an address not yet known, so a lookup made too early is repeated on the next
    // call. Once found, the address is kept and still answers after closing. The pointer refers to
    // a member and lives as long as this object.
    if (mLocalAddress.sin_family == 0) {
        if (auto found = querySocketAddress(false))
            mLocalAddress = *found;
    }
    return mLocalAddress.sin_family == 0 ? nullptr : &mLocalAddress;
}

const sockaddr_in* FSSocket::getRemoteSocketAddress()
{
    if (mRemoteAddress.sin_family == 0) {
        if (auto found = querySocketAddress(true))
            mRemoteAddress = *found;
    }
    return mRemoteAddress.sin_family == 0 ? nullptr : &mRemoteAddress;
}

uint16_t FSSocket::getLocalPort()
{
    return portOf(getLocalSocketAddress());
}

uint16_t FSSocket::getRemotePort()
{
    return portOf(getRemoteSocketAddress());
}

void FSSocket::getLocalAddressString(std::u16string& out)
{
    sockaddr_in address {};
    socklen_t size = sizeof address;
    // Asks the system each time instead of using mLocalAddress, and a failed call gives
    // kUnknownAddress where the remote variant can throw.
    if (mState == opened && ::getsockname(mSocket, reinterpret_cast<sockaddr*>(&address), &size) == 0 &&
        address.sin_family == AF_INET)
        out = dottedAddress(address);
    else
        out = kUnknownAddress;
}

void FSSocket::getRemoteAddressString(std::u16string& out)
{
    out = addressTextOf(getRemoteSocketAddress());
}

} // namespace wirelace
