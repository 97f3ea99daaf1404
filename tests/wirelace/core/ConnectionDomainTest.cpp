/*
 * Runs ConnectionDomain and its listeners mostly over real loopback sockets, with the tests
 * driving progress by pumping the domains until an expected state appears. The fixture pairs a
 * server domain, whose Acceptor hands accepted connections to one Recorder, with a client domain
 * whose events go to another. Network events reach a Recorder when its domain is pumped, so a test
 * controls which side moves first. Other tests cover a domain that handles its own connections,
 * registration with the ApplicationStation, and listeners used without a domain.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "EventRecorder.h"
#include "FakeClock.h"
#include "support/ThrownMessage.h"
#include "wirelace/core/ApplicationStation.h"
#include "wirelace/core/ByteArray.h"
#include "wirelace/core/Clock.h"
#include "wirelace/core/Connection.h"
#include "wirelace/core/ConnectionDomain.h"
#include "wirelace/core/FatalError.h"
#include "wirelace/core/HostInfo.h"
#include "wirelace/core/InternalException.h"
#include "wirelace/core/TCPListener.h"
#include "wirelace/core/TCPListeningSocket.h"
#include "wirelace/core/TestTransport.h"
#include "wirelace/core/TextConversion.h"
#include "wirelace/core/Transport.h"

using namespace wirelace;
using testsupport::thrownMessage;
using namespace testsupport;

namespace {

// A listening domain and a domain of clients that connect to it over loopback.
class DomainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Port 0 lets the system choose a free port, which portOf then reports, so test runs on
        // one machine do not compete for a fixed number.
        listener = server.addListener(u"tcp:127.0.0.1:0", u"line:UNIX", &acceptor);
        port = portOf(listener);
    }

    // Pumps just the clients. The kernel completes the handshake for a listening socket, so the
    // clients are established while the server has accepted nothing yet; the tests rely on finding
    // these connections in the accept queue.
    std::vector<Connection*> connectClients(int count)
    {
        std::vector<Connection*> made;
        for (int i = 0; i < count; ++i)
            made.push_back(clients.createConnection(loopback(port), u"line:UNIX", &clientSide));
        // established counts from the start of the test and must equal the number made by this
        // call. A second call in the same test would therefore wait in vain unless the list were
        // cleared first.
        EXPECT_TRUE(pumpUntil({ &clients }, [&] { return clientSide.established.size() == made.size(); }));
        return made;
    }

    // Members are destroyed in reverse order, so the domains go before the recorders and the
    // acceptor they refer to. Keep the domains below them.
    Recorder serverSide;
    Recorder clientSide;
    Acceptor acceptor { &serverSide };
    // With false the domain does not register with the ApplicationStation, so the tests decide
    // when it is pumped.
    ConnectionDomain server { u"server", false };
    ConnectionDomain clients { u"clients", false };
    Listener* listener = nullptr;
    uint16_t port = 0;
};

TEST_F(DomainTest, AcceptsDeliversAndRemovesClosedConnections)
{
    std::vector<Connection*> made = connectClients(2);
    ASSERT_TRUE(pumpUntil({ &server }, [&] { return server.connectionCount() == 2; }));
    EXPECT_EQ(server.getName(), u"server");
    EXPECT_EQ(server.handlerOf(acceptor.accepted[0]), &serverSide);

    send(made[0], "hello");
    send(made[1], "world");
    ASSERT_TRUE(pumpUntil({ &clients, &server }, [&] { return serverSide.messages.size() == 2; }));
    // Which of the two connections is served first is not fixed, so the texts are sorted before
    // comparing.
    std::vector<std::string> texts { serverSide.messages[0].text, serverSide.messages[1].text };
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string> { "hello", "world" }));

    // The server answers through the accepted connection; the client hears it.
    send(serverSide.messages[0].connection, "back");
    ASSERT_TRUE(pumpUntil({ &server, &clients }, [&] { return clientSide.messages.size() == 1; }));
    EXPECT_EQ(clientSide.messages[0].text, "back");

    // A client that goes away: the domain tells the serving handler and forgets the connection.
    made[0]->destroy();
    ASSERT_TRUE(pumpUntil({ &clients, &server }, [&] { return server.connectionCount() == 1; }));
    ASSERT_EQ(serverSide.closed.size(), 1u);
    EXPECT_EQ(clients.connectionCount(), 1u);
}

TEST_F(DomainTest, EveryPumpServesEachConnectionOnceInRotation)
{
    std::vector<Connection*> made = connectClients(3);
    // All three wait in the accept queue; a pump whose deadline has passed accepts nothing.
    server.pump(0);
    EXPECT_EQ(server.connectionCount(), 0u);
    server.pump(currentTimeMillis() + 100000);
    ASSERT_EQ(server.connectionCount(), 3u) << "one pump accepts every waiting connection";

    std::vector<Connection*> order = acceptor.accepted;
    std::sort(order.begin(), order.end()); // the domain keeps them in address order
    // The expected sweep begins with the second address and wraps round to the first. As order[0]
    // is then the one served last, the following sweep begins with order[1] again, which is why
    // the same list is expected twice.
    const std::vector<Connection*> rotation { order[1], order[2], order[0] };

    auto everyoneSends = [&] {
        for (Connection* client : made)
            send(client, "x");
        // Forgets the previous sweep, so that senders() lists just the next one.
        serverSide.messages.clear();
        // Loopback hands the bytes over within the send; the pause covers a loaded machine.
        sleepMillis(20);
    };
    everyoneSends();
    server.pumpForTimeSlice();
    EXPECT_EQ(serverSide.senders(), rotation);
    everyoneSends();
    server.pumpForTimeSlice();
    EXPECT_EQ(serverSide.senders(), rotation) << "the next sweep starts after the one served last";

    // A deadline that passes during the second turn stops the sweep there; the next pump
    // goes on with the third.
    everyoneSends();
    {
        // Time here moves when the handler moves it. The deadline is 15 ms away and serving
        // order[1] advances the clock by 30, so it passes during that turn however fast the
        // machine is.
        FakeClock clock;
        serverSide.onData = [&](Connection* connection) {
            if (connection == order[1])
                clock.advance(30);
        };
        server.pump(currentTimeMillis() + 15);
        EXPECT_EQ(serverSide.senders(), (std::vector<Connection*> { order[1] }));
        // The callback holds a reference to clock, which ends with this block while serverSide
        // lives on, so it has to be removed here.
        serverSide.onData = nullptr;
        serverSide.messages.clear();
        server.pumpForTimeSlice();
        // The message of order[1] was delivered in the pump before, so two senders remain.
        EXPECT_EQ(serverSide.senders(), (std::vector<Connection*> { order[2], order[0] }));
    }
}

TEST_F(DomainTest, RefusedConnectionIsClosedAtOnce)
{
    // This acceptor has no handler to offer, which is how it refuses a connection.
    Acceptor refusing(nullptr);
    Listener* refusingListener = server.addListener(u"tcp:127.0.0.1:0", u"line:UNIX", &refusing);
    Connection* client = clients.createConnection(loopback(portOf(refusingListener)), u"line:UNIX", &clientSide);
    ASSERT_TRUE(pumpUntil({ &clients, &server }, [&] { return !clientSide.closed.empty(); }))
        << "the peer of a refused connection must see it close";
    EXPECT_EQ(clientSide.closed[0], client);
    // The acceptor did see the connection, but without a handler the domain does not keep it.
    EXPECT_EQ(refusing.accepted.size(), 1u);
    EXPECT_EQ(server.connectionCount(), 0u);
}

TEST_F(DomainTest, FailedAcceptRemovesTheListenerGracefully)
{
    // A listening socket that stopped working makes the next accept fail.
    static_cast<TCPListener*>(listener)->getSocket()->close();
    server.pumpForTimeSlice();
    // The acceptor hears of the failure in the same pump in which the domain gives the listener
    // up; the pointer is merely compared here.
    EXPECT_EQ(acceptor.failedListeners, (std::vector<Listener*> { listener }));
    EXPECT_EQ(server.listenerCount(), 0u);
}

TEST_F(DomainTest, ResetBeforeAcceptLeavesTheListenerWorking)
{
    // A peer that connects and resets before the domain gets round to accepting.
    const int quitter = connectPlainClient(port);
    ASSERT_GE(quitter, 0);
    // Lingering switched on with a timeout of 0 makes close send a reset instead of ending the
    // connection in the normal way.
    const linger abortive { 1, 0 };
    ::setsockopt(quitter, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
    ::close(quitter);

    server.pumpForTimeSlice();
    EXPECT_TRUE(acceptor.failedListeners.empty());
    ASSERT_EQ(server.listenerCount(), 1u);
    // The quitter was a plain socket and never reached clientSide, so the count in connectClients
    // still starts from zero.
    Connection* client = connectClients(1)[0];
    send(client, "still here");
    ASSERT_TRUE(pumpUntil({ &clients, &server }, [&] { return serverSide.messages.size() == 1; }));
    EXPECT_EQ(serverSide.messages[0].text, "still here");
    EXPECT_EQ(server.connectionCount(), 1u) << "the reset connection is gone, the new one served";
}

TEST_F(DomainTest, RunningOutOfDescriptorsForAMomentLeavesTheListenerWorking)
{
    // One pass with descriptors free first: the sanitizers check each call site once, and
    // need a descriptor of their own to do it.
    server.pumpForTimeSlice();
    connectClients(1); // waits in the accept queue

    // Every descriptor below a lowered limit is taken, so the accept finds none free.
    // Standard input may be closed (as in CI): fill with copies of a descriptor we own.
    const int base = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(base, 0);
    rlimit saved {};
    ::getrlimit(RLIMIT_NOFILE, &saved);
    // Finds the highest descriptor in use by listing /proc/self/fd, which ties this test to Linux.
    int highest = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        highest = std::max(highest, std::stoi(entry.path().filename().string()));
    rlimit lowered = saved;
    // The limit is one more than the highest number allowed. With 9 as the highest, a limit of 10
    // leaves just the gaps below it free.
    lowered.rlim_cur = static_cast<rlim_t>(highest) + 1;
    ::setrlimit(RLIMIT_NOFILE, &lowered);
    std::vector<int> filler;
    // dup takes the lowest free number, so repeating it until it fails fills those gaps.
    for (int fd = ::dup(base); fd >= 0; fd = ::dup(base))
        filler.push_back(fd);
    // No fatal assertion may stand between lowering and restoring the limit: it would return from
    // the test and leave the whole process short of descriptors.
    server.pumpForTimeSlice();
    for (int fd : filler)
        ::close(fd);
    ::close(base);
    ::setrlimit(RLIMIT_NOFILE, &saved);

    EXPECT_TRUE(acceptor.failedListeners.empty());
    ASSERT_EQ(server.listenerCount(), 1u);
    EXPECT_TRUE(pumpUntil({ &server }, [&] { return server.connectionCount() == 1; }))
        << "the queued connection is taken once descriptors are free";
}

TEST_F(DomainTest, ShutdownClosesListenersAndTellsServingHandlers)
{
    connectClients(2);
    ASSERT_TRUE(pumpUntil({ &server }, [&] { return server.connectionCount() == 2; }));
    server.shutdown();
    EXPECT_EQ(server.listenerCount(), 0u);
    EXPECT_EQ(server.connectionCount(), 0u);
    // One entry per connection, both false: closing through shutdown is reported without a cause.
    EXPECT_EQ(serverSide.closedWithCause, (std::vector<bool> { false, false }));
    // The handler it served no longer has an owner: another domain may take it.
    ConnectionDomain other(u"other", false);
    EXPECT_NO_THROW(serverSide.setOwner(&other));
    // serverSide belongs to the fixture and outlives other, so it drops this owner before other is
    // destroyed.
    serverSide.setOwner(nullptr);
}

TEST_F(DomainTest, ConnectionsOfADestroyedHandlerAreForgotten)
{
    // Created on the heap so that the test can destroy the handler while the server still serves
    // its connection.
    Recorder* shortLived = new Recorder();
    Acceptor toShortLived(shortLived);
    Listener* second = server.addListener(u"tcp:127.0.0.1:0", u"line:UNIX", &toShortLived);
    clients.createConnection(loopback(portOf(second)), u"line:UNIX", &clientSide);
    ASSERT_TRUE(pumpUntil({ &clients, &server }, [&] { return server.connectionCount() == 1; }));
    delete shortLived;
    // No pump comes in between, so the domain must forget the connection during the delete itself.
    EXPECT_EQ(server.connectionCount(), 0u);
    // Nobody serves the connection any more: it is closed, as a refused one is.
    EXPECT_TRUE(pumpUntil({ &clients, &server }, [&] { return clientSide.closed.size() == 1; }))
        << "the peer of a connection whose handler went away must see it close";
}

TEST(DomainServingItself, EventsOfItsOwnConnectionsEndAtTheDomain)
{
    struct Case {
        const char* name;
        void (*arm)(TestTransport&);
        size_t connectionsLeft;
    };
    // Each entry prepares the transport and gives the number of connections that should remain. A
    // message leaves the connection in place, while a failed open or a closing peer removes it.
    const Case cases[] = {
        { "established, then a message", [](TestTransport& t) { t.queueIncoming(ByteArray(std::string("m"))); }, 1 },
        { "open fails", [](TestTransport& t) { t.mFailFinishOpen = true; }, 0 },
        { "peer closes", [](TestTransport& t) { t.queuePeerClose(); }, 0 },
    };
    for (const Case& c : cases) {
        ConnectionDomain domain(u"self", false);
        auto transport = std::make_unique<TestTransport>();
        // Has to happen before release(), after which the unique_ptr no longer points to the
        // transport.
        c.arm(*transport);
        registerTransport(u"self-served", transport.release());
        domain.createConnection(u"self-served", u"direct", &domain);
        for (int i = 0; i < 3; ++i)
            domain.pumpForTimeSlice();
        EXPECT_EQ(domain.connectionCount(), c.connectionsLeft) << c.name;
    }
}

TEST(DomainStation, RegisteredDomainIsPumpedByTheStationUntilDestroyed)
{
    ConnectionDomain* domain = new ConnectionDomain(u"registered", true);
    ApplicationStation* station = ApplicationStation::instance();
    EXPECT_TRUE(station->hasPumpable(domain));
    delete domain;
    // The pointer is dangling by now and serves just as an address to look for.
    EXPECT_FALSE(station->hasPumpable(domain));
    EXPECT_EQ(thrownMessage<FatalError>([] {
                  ConnectionDomain unhandled(u"d", false);
                  unhandled.addListener(u"tcp:127.0.0.1:0", u"direct", nullptr);
              }),
              u"listenHandler != NULL");
    // The station is a singleton, so it is destroyed here to leave nothing behind for later tests.
    station->destroyInstance();
}

TEST(Listener, BadSpecificationsAreRefused)
{
    struct Case {
        std::u16string transport;
        std::u16string protocol;
        std::u16string message; // the start of the message
    };
    // The address in the last entry is from a range reserved for documentation, so no local
    // interface should have it and bind fails.
    const Case cases[] = {
        { u"", u"direct", u"empty transport specification" },
        { u"udp:1234", u"direct", u"unrecognized transport specification [udp:1234]" },
        { u"tcp:127.0.0.1", u"direct", u"unrecognized transport specification [tcp:127.0.0.1]" },
        { u"tcp:127.0.0.1:0", u"morse", u"" },
        { u"tcp:192.0.2.1:0", u"direct", u"bind()" },
    };
    for (const Case& c : cases) {
        const std::u16string message =
            thrownMessage<InternalException>([&] { createListener(c.transport, c.protocol, nullptr); });
        // thrownMessage returns this marker when no exception came, which separates a missing
        // refusal from a wrong text.
        EXPECT_NE(message, u"<nothing thrown>") << wideToNarrow(c.transport);
        // Compares as many characters as the expected start has, so a message may go on after it.
        EXPECT_EQ(message.substr(0, c.message.size()), c.message) << wideToNarrow(message);
    }
    // The loop catches by the base type InternalException; these two lines pin down the derived
    // types.
    EXPECT_THROW(createListener(u"tcp:127.0.0.1:0", u"morse", nullptr), InvalidProtocolSpecificationException);
    EXPECT_THROW(createListener(u"tcp:192.0.2.1:0", u"direct", nullptr), NetworkSocketException);
}

TEST(Listener, WithoutADomainItClosesAndRefusesWhatItAccepts)
{
    // An empty host listens on every local address, so the description is expected to have one
    // entry per address. For hosts A and B it reads tcp:A:port|tcp:B:port.
    std::unique_ptr<Listener> alone = createListener(u"tcp::0", u"direct", nullptr);
    const uint16_t port = portOf(alone.get());

    std::u16string expected;
    for (const std::u16string& address : getLocalHostAddress())
        expected += (expected.empty() ? u"" : u"|") + (u"tcp:" + address + u":" + intToWString(port));
    std::u16string described;
    alone->describe(described);
    EXPECT_EQ(described, expected);

    Recorder clientSide;
    ConnectionDomain clients(u"clients", false);
    clients.createConnection(loopback(port), u"direct", &clientSide);
    ASSERT_TRUE(pumpUntil({ &clients }, [&] { return clientSide.established.size() == 1; }));
    // No domain pumps this listener, so the test calls it directly, with a deadline one second
    // ahead. It was created without a handler, so the client sees its connection close.
    alone->acceptConnections(currentTimeMillis() + 1000);
    EXPECT_TRUE(pumpUntil({ &clients }, [&] { return clientSide.closed.size() == 1; }));

    // Refusing a connection leaves the listener itself open until close() is called.
    EXPECT_TRUE(alone->isOpen());
    alone->close();
    EXPECT_FALSE(alone->isOpen());
}

} // namespace
