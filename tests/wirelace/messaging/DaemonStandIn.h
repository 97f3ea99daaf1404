#pragma once
// A process-control daemon stand-in on loopback, built on the library itself: it listens with
// "packet" framing in a domain of its own (not the station's), keeps every packet its one
// client sends as UTF-16LE text, and sends what the test tells it to.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "wirelace/core/ByteArray.h"
#include "wirelace/core/Clock.h"
#include "wirelace/core/Connection.h"
#include "wirelace/core/ConnectionDomain.h"
#include "wirelace/core/TCPListener.h"
#include "wirelace/core/TCPListeningSocket.h"
#include "wirelace/core/TextConversion.h"
#include "wirelace/core/Utf16Bytes.h"

namespace testsupport {

class DaemonStandIn : public wirelace::ConnectionService, public wirelace::ListenerEventHandler {
public:
    DaemonStandIn() : mDomain(std::make_unique<wirelace::ConnectionDomain>(u"daemon", false))
    {
        auto* listener = static_cast<wirelace::TCPListener*>(mDomain->addListener(u"tcp:127.0.0.1:0", u"packet", this));
        mAddress = u"tcp:127.0.0.1:" + wirelace::intToWString(listener->getSocket()->getLocalPort());
    }
    ~DaemonStandIn() override { mDomain.reset(); }

    // Where the client finds it.
    const std::u16string& address() const { return mAddress; }
    wirelace::ConnectionDomain* domain() const { return mDomain.get(); }
    const std::vector<std::u16string>& packets() const { return mPackets; }
    bool hasClient() const { return mClient != nullptr; }

    void send(const std::u16string& text)
    {
        if (mClient != nullptr)
            mClient->write(wirelace::ByteArray(text));
    }
    // Hangs up on the client.
    void drop()
    {
        if (mClient != nullptr)
            std::exchange(mClient, nullptr)->destroy();
    }

    wirelace::ConnectionEventHandler* connectionAccepted(wirelace::Connection* connection, wirelace::Listener*) override
    {
        mClient = connection;
        return this;
    }
    void acceptException(wirelace::Listener*) override { }
    void dataReceived(wirelace::Connection*, const wirelace::ByteArray& message) override
    {
        mPackets.push_back(wirelace::utf16FromBytes(message));
    }
    // The domain tells of a close, or of a connection ended on this side.
    void connectionClosed(wirelace::Connection* connection, const wirelace::InternalException* cause) override
    {
        forget(connection);
        ConnectionService::connectionClosed(connection, cause);
    }
    void connectionDiscarded(wirelace::Connection* connection, const wirelace::InternalException*) override
    {
        forget(connection);
    }

private:
    void forget(wirelace::Connection* connection)
    {
        if (connection == mClient)
            mClient = nullptr;
    }

    std::unique_ptr<wirelace::ConnectionDomain> mDomain;
    std::u16string mAddress;
    wirelace::Connection* mClient = nullptr;
    std::vector<std::u16string> mPackets;
};

// Pumps the domains (one sweep each, null ones skipped) until the condition holds or ten
// seconds have passed; loopback needs real time, so each round also yields a millisecond.
inline bool pumpUntil(std::initializer_list<wirelace::ConnectionDomain*> domains, const std::function<bool()>& done)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < until) {
        for (wirelace::ConnectionDomain* domain : domains)
            if (domain != nullptr)
                domain->pumpForTimeSlice();
        wirelace::sleepMillis(1);
    }
    return done();
}

} // namespace testsupport
