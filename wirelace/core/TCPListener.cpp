/*
 * Turns a transport string into a bound, listening socket and passes the connections taken from it
 * to a domain. The constructor does the whole set-up, so a constructed listener is already open.
 * acceptConnections() is a polled step: it wraps each accepted socket in a transport, the
 * transport in a Connection, and gives that to the domain.
 */
#include "wirelace/core/TCPListener.h"

#include "wirelace/core/Clock.h"
#include "wirelace/core/Connection.h"
#include "wirelace/core/ConnectionDomain.h"
#include "wirelace/core/FatalError.h"
#include "wirelace/core/HostInfo.h"
#include "wirelace/core/InternalException.h"
#include "wirelace/core/TCPListeningSocket.h"
#include "wirelace/core/TCPSocket.h"
#include "wirelace/core/TCPTransport.h"
#include "wirelace/core/TextConversion.h"
#include "wirelace/core/Transport.h"
#include "wirelace/core/WinsockSupport.h"

namespace wirelace {

TCPListener::TCPListener(const std::u16string& transportSpec, const std::u16string& protocolSpec,
                         ConnectionDomain* domain)
    : Listener(transportSpec, protocolSpec, domain)
{
    // splitString() returns at least one piece, so fields[0] exists even for an empty spec.
    // "tcp::8080" gives "tcp", "" and "8080", and the empty host then binds every local address.
    const std::vector<std::u16string> fields = splitString(transportSpec, u":");
    if (fields[0] != u"tcp")
        throw InvalidTransportSpecificationException(u"TCPListener called with non tcp: transport string");
    // A listener needs a host field (possibly empty) and a port field.
    if (fields.size() < 3) {
        throw InvalidTransportSpecificationException(u"TCPListener needs tcp:host:port, got [" + transportSpec + u"]");
    }
    WinsockSupport* winsockSupport = WinsockSupport::instance();
    WIRELACE_ASSERT(winsockSupport != NULL);
    mSocket = std::make_unique<TCPListeningSocket>();
    WIRELACE_ASSERT(mSocket != NULL);
    // Must precede the first accept: a blocking socket would make acceptConnections() hang once
    // the queue is empty.
    mSocket->configure();
    mSocket->open(parsePortField(fields[2]), fields[1]);
}

TCPListener::~TCPListener() = default;

void TCPListener::acceptConnections(int64_t deadline)
{
    for (;;) {
        // Tested before each accept, so a steady stream of new connections cannot hold the caller
        // past the deadline.
        if (currentTimeMillis() > deadline)
            return;
        std::unique_ptr<TCPSocket> accepted;
        try {
            accepted = mSocket->accept();
        } catch (const NetworkSocketException& failure) {
            // The domain removes a listener that reports this; any other class would be fatal.
            throw ListenerAcceptException(failure.getMessage());
        }
        if (accepted == nullptr)
            return;
        std::unique_ptr<Transport> transport = wrapAcceptedSocket(std::move(accepted));
        Connection* connection = new Connection(std::move(transport), mProtocolSpec, mDomain);
        if (mDomain != nullptr)
            mDomain->acceptConnection(connection, this);
        else
            connection->destroy(); // nobody would ever pump or free it
    }
}

bool TCPListener::isOpen()
{
    return mSocket != nullptr && mSocket->isOpen();
}

void TCPListener::close()
{
    mSocket->close();
    // Must stay the last statement: the domain deletes this listener, so no member may be touched
    // afterwards.
    if (mDomain != nullptr)
        mDomain->removeListener(this);
}

void TCPListener::describe(std::u16string& out)
{
    // Asked of the socket rather than taken from the spec, so a listener opened on port 0 reports
    // the port the system chose.
    const std::u16string port = intToWString(mSocket->getLocalPort());
    out.clear();
    for (const std::u16string& address : getLocalHostAddress()) {
        if (!out.empty())
            out += u"|";
        out += u"tcp:" + address + u":" + port;
    }
}

} // namespace wirelace
