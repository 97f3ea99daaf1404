#pragma once
// Accepts incoming connections on behalf of a connection domain, wrapping each one in a
// Connection with the listener's framing.
#include <cstdint>
#include <memory>
#include <string>

namespace wirelace {

class ConnectionDomain;

class Listener {
public:
    // Both specifications are checked at once: a bad one throws here, not at the first accept.
    Listener(const std::u16string& transportSpec, const std::u16string& protocolSpec, ConnectionDomain* domain);
    Listener();
    virtual ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    // Accepts what is waiting until the deadline (milliseconds since 1970).
    virtual void acceptConnections(int64_t deadline) = 0;
    virtual bool isOpen() = 0;
    // Stops listening and leaves the domain, which deletes the listener.
    virtual void close() = 0;
    // Where the listener can be reached.
    virtual void describe(std::u16string& out) = 0;

    ConnectionDomain* getDomain() const { return mDomain; }
    const std::u16string& getTransportSpec() const { return mTransportSpec; }
    const std::u16string& getProtocolSpec() const { return mProtocolSpec; }

protected:
    ConnectionDomain* mDomain = nullptr;
    std::u16string mTransportSpec;
    std::u16string mProtocolSpec;
};

// A new listener for "tcp:host:port" (an empty host listens on every local address).
// Throws InvalidTransportSpecificationException for anything else.
std::unique_ptr<Listener> createListener(const std::u16string& transportSpec, const std::u16string& protocolSpec,
                                         ConnectionDomain* domain);

} // namespace wirelace
