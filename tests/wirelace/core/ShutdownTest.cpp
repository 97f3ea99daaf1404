// Programs built on the station tear the library's services down while their domains,
// connections and listeners still exist. Every socket has one owner (its transport or its
// listener), so the teardown never frees a socket that something still uses. These cases
// show their faults under AddressSanitizer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "EventRecorder.h"
#include "wirelace/core/ApplicationStation.h"
#include "wirelace/core/ConfigManager.h"
#include "wirelace/core/Connection.h"
#include "wirelace/core/ConnectionDomain.h"
#include "wirelace/core/Listener.h"
#include "wirelace/core/Pumpable.h"
#include "wirelace/core/SingletonList.h"

using namespace wirelace;
using namespace testsupport;

namespace {

// Ends the station's loop with the given code on its first turn.
class Exiting : public Pumpable {
public:
    explicit Exiting(int32_t code) : mCode(code) { }
    void shutdown() override { }
    void pump(int64_t) override { ApplicationStation::instance()->exit(mCode); }

private:
    int32_t mCode;
};

class ShutdownTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }
    static void reset()
    {
        if (ApplicationStation* old = ApplicationStation::existingInstance())
            old->destroyInstance();
        if (ConfigManager::exists())
            ConfigManager::instance().destroyInstance();
    }
};

TEST_F(ShutdownTest, ExitFromAHandlerWithInputStillBuffered)
{
    PlainListener server;
    Recorder clientSide;
    clientSide.onData = [](Connection*) { ApplicationStation::instance()->exit(3); };
    ConnectionDomain* domain = new ConnectionDomain(u"client", true);
    domain->createConnection(loopback(server.port), u"line:UNIX", &clientSide);
    const int peer = server.accept();
    ASSERT_GE(peer, 0);
    // Three lines in one read: the first ends the program, two stay buffered behind it.
    const std::string lines = "one\ntwo\nthree\n";
    ASSERT_EQ(::write(peer, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));

    EXPECT_EQ(ApplicationStation::instance()->run(), 3);
    ASSERT_EQ(clientSide.messages.size(), 1u) << "the domain stopped serving when the program exited";
    EXPECT_EQ(clientSide.messages[0].text, "one");
    delete domain;
    ::close(peer);
}

TEST_F(ShutdownTest, DomainDeletedAfterRunReturns)
{
    Recorder serving;
    Acceptor acceptor(&serving);
    Recorder clientSide;
    ConnectionDomain* server = new ConnectionDomain(u"server", false);
    ConnectionDomain* clients = new ConnectionDomain(u"clients", false);
    Listener* listener = server->addListener(u"tcp:127.0.0.1:0", u"line:UNIX", &acceptor);
    clients->createConnection(loopback(portOf(listener)), u"line:UNIX", &clientSide);
    ASSERT_TRUE(pumpUntil({ clients, server }, [&] { return server->connectionCount() == 1; }));

    Exiting exiting(0);
    ApplicationStation::instance()->addPumpable(&exiting);
    EXPECT_EQ(ApplicationStation::instance()->run(), 0);
    // The program frees its domains after the library's services are gone; their
    // connections close the sockets their transports own.
    delete clients;
    delete server;
}

TEST_F(ShutdownTest, ListenerOutlivesTheTeardown)
{
    Recorder serving;
    Acceptor acceptor(&serving);
    ConnectionDomain* domain = new ConnectionDomain(u"own loop", false);
    Listener* listener = domain->addListener(u"tcp:127.0.0.1:0", u"direct", &acceptor);
    const uint16_t port = portOf(listener);

    SingletonList::destroyAll();
    EXPECT_TRUE(listener->isOpen()) << "the listener owns its socket";
    const int peer = connectPlainClient(port);
    ASSERT_GE(peer, 0);
    EXPECT_TRUE(pumpUntil({ domain }, [&] { return domain->connectionCount() == 1; }));
    delete domain; // closes the listener and the accepted connection
    ::close(peer);
}

} // namespace
