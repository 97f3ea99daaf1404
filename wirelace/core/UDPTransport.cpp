/*
 * Runs a datagram socket whose mere existence is the open state: open creates it, close drops it,
 * and nothing is ever pending. writeTo and writeArrayTo store a destination that later plain
 * writes reuse, while read copies out the payload and its sender. bindToPort and connectSocket do
 * nothing unless the transport is open.
 */
#include "wirelace/core/UDPTransport.h"

#include "wirelace/core/ByteArray.h"
#include "wirelace/core/FatalError.h"
#include "wirelace/core/InternalException.h"
#include "wirelace/core/UDPSocket.h"

namespace wirelace {

namespace {

int32_t udpInstanceCount = 0;
// One receive buffer for every UDP transport: its contents are copied before read returns.
uint8_t sharedReadBuffer[UDPTransport::kReadRoom];

} // namespace

UDPTransport::UDPTransport(uint16_t port) : mPort(port)
{
    ++udpInstanceCount;
}

UDPTransport::~UDPTransport()
{
    --udpInstanceCount;
}

int32_t UDPTransport::getInstanceCount()
{
    return udpInstanceCount;
}

void UDPTransport::open()
{
    if (mSocket)
        return;
    auto socket = std::make_unique<UDPSocket>();
    socket->configure();
    socket->setReuseAddress();
    // Stored only after the set-up succeeded, so if a step above throws, the transport still
    // counts as closed.
    mSocket = std::move(socket);
}

void UDPTransport::close()
{
    if (mSocket)
        mSocket->close();
    mSocket.reset();
}

bool UDPTransport::isClosed()
{
    return !mSocket;
}

bool UDPTransport::finishOpen()
{
    return mSocket != nullptr;
}

std::unique_ptr<ByteArray> UDPTransport::read()
{
    if (!mSocket)
        return nullptr;
    // The buffer is shared, so reads of UDP transports must not overlap. Its 65536 bytes exceed
    // the largest IPv4 datagram payload, 65507, so nothing is cut off.
    const int32_t got = mSocket->receiveFrom(sharedReadBuffer, kReadRoom);
    // An empty datagram is treated as if nothing had arrived.
    if (got < 1)
        return nullptr;
    wirelaceAssert(mSocket->getRemoteSocketAddress() != nullptr, u"mSocket->getRemoteSocketAddress() != NULL");
    // Copied by value, so the sender outlives both the next receive and the closing of the socket.
    mLastSender = *mSocket->getRemoteSocketAddress();
    return std::make_unique<ByteArray>(sharedReadBuffer, got, true);
}

int32_t UDPTransport::write(const uint8_t* data, int32_t length)
{
    WIRELACE_ASSERT(data != NULL);
    // Comes before the other checks, so an empty write returns 0 even when closed or without a
    // destination.
    if (length < 1)
        return 0;
    // The member starts zeroed, so family 0 means that no destination was ever given.
    if (mDestination.sin_family == 0)
        throw AlreadyClosedException(u"No remote address has been specified.");
    if (isClosed())
        throw AlreadyClosedException(u"Attempt to write while closed.");
    // Repeated on each write, because the destination may have changed or the socket may be a new
    // one after a reopen.
    mSocket->setRemoteAddress(mDestination);
    return mSocket->give(data, length);
}

int32_t UDPTransport::writeTo(const sockaddr_in& destination, const uint8_t* data, int32_t length)
{
    mDestination = destination;
    return write(data, length);
}

int32_t UDPTransport::writeArrayTo(const sockaddr_in& destination, const ByteArray& data)
{
    mDestination = destination;
    return writeArray(data);
}

void UDPTransport::bindToPort()
{
    if (mSocket)
        mSocket->bind(mPort, std::u16string());
}

void UDPTransport::connectSocket()
{
    // The socket learns its destination only in write, so a write must come first after each open.
    if (mSocket)
        mSocket->connectToRemote();
}

void UDPTransport::getLocalAddress(std::u16string& out)
{
    out = u"localhost";
}

void UDPTransport::getRemoteAddress(std::u16string& out)
{
    out = u"This value should not matter.";
}

void UDPTransport::getTypeName(std::u16string& out)
{
    out = u"udp";
}

} // namespace wirelace
