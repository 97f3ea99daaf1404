/*
 * Adapts one TCPSocket to the Transport interface. An outgoing transport creates its socket at
 * construction but connects only in open(), after which finishOpen() is polled; an accepted one
 * starts with a connected socket. Writes may take fewer bytes than offered, and a read brings in
 * at most kReadRoom bytes.
 */
#include "wirelace/core/TCPTransport.h"

#include "wirelace/core/ByteArray.h"
#include "wirelace/core/FatalError.h"
#include "wirelace/core/InternalException.h"
#include "wirelace/core/PacketBuffer.h"
#include "wirelace/core/TCPSocket.h"
#include "wirelace/core/WinsockSupport.h"

namespace wirelace {

namespace {

// Counts both outgoing and accepted transports, and TCPEncryptedTransport too, as it inherits
// these constructors.
int32_t tcpInstanceCount = 0;

} // namespace

TCPTransport::TCPTransport(const std::u16string& host, uint16_t port)
    : mSocket(WinsockSupport::instance()->createTCPSocket()), mHost(host), mPort(port)
{
    mSocket->configure();
    // Counted last: if configure() throws, the destructor does not run and could not take the
    // count back.
    ++tcpInstanceCount;
}

// There is no host to connect to, so the host and port fields are mere placeholders;
// getRemoteAddress() and getRemotePort() ask the socket. Configuring again a socket that accept()
// has already configured just sets the same options.
TCPTransport::TCPTransport(std::unique_ptr<TCPSocket> accepted)
    : mSocket(std::move(accepted)), mHost(kUnknownAddress), mPort(0)
{
    mSocket->configure();
    ++tcpInstanceCount;
}

TCPTransport::~TCPTransport()
{
    --tcpInstanceCount;
}

int32_t TCPTransport::getInstanceCount()
{
    return tcpInstanceCount;
}

int32_t TCPTransport::write(const uint8_t* data, int32_t length)
{
    WIRELACE_ASSERT(data != NULL);
    if (length < 1)
        return 0;
    // Nothing can be sent before the connection is made. 0 tells the caller that no byte was
    // taken, so it must keep its data.
    if (isOpenPending())
        return 0;
    try {
        return mSocket->give(data, length);
    } catch (const AlreadyClosedException&) {
        // A closed socket counts as having taken nothing; other exceptions pass through to the
        // caller.
        return 0;
    }
}

std::unique_ptr<ByteArray> TCPTransport::read()
{
    const int32_t got = mSocket->receive(mReadBuffer, kReadRoom);
    if (got <= 0)
        return nullptr;
    return std::make_unique<ByteArray>(mReadBuffer, got, true);
}

int32_t TCPTransport::readInto(PacketBuffer& into)
{
    // Straight into the connection's input: the kernel's copy is the only one.
    const int32_t got = mSocket->receive(into.spaceFor(kReadRoom), kReadRoom);
    if (got <= 0)
        return 0;
    // Commits the bytes actually received, not the 8192 there was room for.
    into.commit(got);
    return got;
}

void TCPTransport::close()
{
    mSocket->close();
}

void TCPTransport::open()
{
    mSocket->open(mHost, mPort);
}

bool TCPTransport::isOpenPending()
{
    return mSocket->isOpenPending();
}

bool TCPTransport::finishOpen()
{
    // False has two meanings: still connecting, or no longer pending but not open. isOpenPending()
    // tells them apart.
    if (mSocket->isOpenPending())
        return false;
    return mSocket->isOpen();
}

bool TCPTransport::isClosed()
{
    return mSocket->isClosed();
}

uint16_t TCPTransport::getLocalPort()
{
    return mSocket->getLocalPort();
}

void TCPTransport::getLocalAddress(std::u16string& out)
{
    mSocket->getLocalAddressString(out);
}

uint16_t TCPTransport::getRemotePort()
{
    return mSocket->getRemotePort();
}

void TCPTransport::getRemoteAddress(std::u16string& out)
{
    mSocket->getRemoteAddressString(out);
}

void TCPTransport::getTypeName(std::u16string& out)
{
    out = u"tcp";
}

std::unique_ptr<Transport> wrapAcceptedSocket(std::unique_ptr<TCPSocket> accepted)
{
    return std::make_unique<TCPTransport>(std::move(accepted));
}

} // namespace wirelace
