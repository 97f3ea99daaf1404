/*
 * Checks listener specifications and creates the listener that fits the scheme. createListener()
 * looks only at the scheme; the Listener constructor tests the full texts by building a transport
 * and a protocol and discarding both. The domain is kept as a plain pointer and not deleted here.
 */
#include "wirelace/core/Listener.h"

#include "wirelace/core/InternalException.h"
#include "wirelace/core/Protocol.h"
#include "wirelace/core/TCPListener.h"
#include "wirelace/core/Transport.h"

namespace wirelace {

Listener::Listener(const std::u16string& transportSpec, const std::u16string& protocolSpec, ConnectionDomain* domain)
    : mDomain(domain), mTransportSpec(transportSpec), mProtocolSpec(protocolSpec)
{
    // Tested first, so a bad transport is what gets reported when both are bad.
    if (!createTransport(transportSpec)) {
        throw InvalidTransportSpecificationException(u"unrecognized transport specification [" + transportSpec + u"]");
    }
    createProtocol(protocolSpec);
}

Listener::Listener() = default;

Listener::~Listener() = default;

std::unique_ptr<Listener> createListener(const std::u16string& transportSpec, const std::u16string& protocolSpec,
                                         ConnectionDomain* domain)
{
    if (transportSpec.empty())
        throw InvalidTransportSpecificationException(u"empty transport specification");
    // "tcp:host:80" gives "tcp"; without a colon the whole text is the scheme.
    const std::u16string scheme = transportSpec.substr(0, transportSpec.find(u':'));
    if (scheme != u"tcp") {
        throw InvalidTransportSpecificationException(u"unrecognized transport specification [" + transportSpec + u"]");
    }
    return std::make_unique<TCPListener>(transportSpec, protocolSpec, domain);
}

} // namespace wirelace
