#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DaemonStandIn.h"
#include "support/ThrownMessage.h"
#include "wirelace/core/ApplicationStation.h"
#include "wirelace/core/ByteArray.h"
#include "wirelace/core/Clock.h"
#include "wirelace/core/Connection.h"
#include "wirelace/core/ConnectionDomain.h"
#include "wirelace/core/FatalError.h"
#include "wirelace/messaging/VantorClient.h"
#include "wirelace/messaging/WellKnownNames.h"

using namespace wirelace;
using testsupport::DaemonStandIn;
using testsupport::pumpUntil;
using testsupport::thrownMessage;

namespace {

class VantorClientTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // existingInstance avoids creating a station just to destroy it; in the shutdown test the
        // station is already gone by now.
        if (ApplicationStation* station = ApplicationStation::existingInstance())
            station->destroyInstance();
    }
    bool pumpUntil(VantorClient& client, const std::function<bool()>& done)
    {
        // This member hides the helper of the same name, hence the qualified call. It pumps both
        // ends of the connection, the client's domain and the daemon's.
        return testsupport::pumpUntil({ client.getDomain(), daemon.domain() }, done);
    }

    DaemonStandIn daemon;
};

TEST_F(VantorClientTest, DaemonCommands)
{
    VantorClient client;
    Connection* from = new Connection(u"test", u"packet", nullptr); // deletes itself on destroy
    struct Case {
        std::u16string packet;
        bool shutdown;
    };
    // A packet shorter than a command code is an unknown command like any other.
    const Case cases[] = { { u"X\t", false }, { u"S", false }, { u"", false }, { u"S\t", true } };
    // The packets go straight into dataReceived, with no daemon involved. The one valid command
    // comes last, so the same client first shows that the other three leave the flag unset.
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        client.dataReceived(from, ByteArray(c.packet));
        const std::string printed = testing::internal::GetCapturedStderr();
        EXPECT_EQ(client.isShutdownRequested(), c.shutdown);
        EXPECT_NE(printed.find(c.shutdown ? "Got Shutdown command." : "ERROR: Unknown command."), std::string::npos)
            << printed;
    }
    from->destroy();
}

TEST_F(VantorClientTest, RegistersReportsStatusAndObeysTheShutdownCommand)
{
    VantorClient client;
    EXPECT_EQ(client.getDaemonAddress(), u"tcp:localhost:34298");
    EXPECT_EQ(WellKnownNames::get(WellKnownNames::vantorDaemonPort), u"34298");
    EXPECT_EQ(WellKnownNames::values.size(), 27u);
    client.setDaemonAddress(daemon.address());
    ApplicationStation::instance()->registerApplication(&client);
    client.connect(u"svc");
    EXPECT_EQ(thrownMessage<FatalError>([&] { client.connect(u"svc"); }), u"mCD == 0");
    EXPECT_TRUE(ApplicationStation::instance()->hasPumpable(client.getDomain()));

    ASSERT_TRUE(pumpUntil(client, [&] { return !daemon.packets().empty(); }));
    // These static calls reach the daemon through the registered application. The registration
    // packet was awaited first, so the count of three below covers it and these two.
    ApplicationStation::sendAustat(u"a", u"b");
    ApplicationStation::sendDelstat(u"c");
    ASSERT_TRUE(pumpUntil(client, [&] { return daemon.packets().size() == 3; }));
    EXPECT_EQ(daemon.packets(), (std::vector<std::u16string> { u"R\tsvc", u"AUSTAT\ta\tb", u"DELSTAT\tc" }));

    // The station's pump loop sees the flag after its pass and tears every singleton down.
    testing::internal::CaptureStderr();
    daemon.send(u"S\t");
    // The client's domain is left out because the station pumps it. The station is looked up again
    // on each check, since the pass that sees the flag destroys it and a kept pointer would
    // dangle.
    ASSERT_TRUE(testsupport::pumpUntil({ daemon.domain() }, [&] {
        if (ApplicationStation* station = ApplicationStation::existingInstance())
            station->pumpAll(currentTimeMillis() + 1000);
        return ApplicationStation::existingInstance() == nullptr;
    }));
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(client.isShutdownRequested());
    EXPECT_NE(printed.find("Got data: S\t"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Got Shutdown command."), std::string::npos) << printed;
}

TEST_F(VantorClientTest, ALostDaemonRequestsShutdownAndStatusCallsStaySafe)
{
    VantorClient client;
    client.sendAustat(u"a", u"b"); // not connected: nothing happens
    client.setDaemonAddress(daemon.address());
    client.connect(u"svc");
    // Waits for the registration to arrive, so that the drop below cuts a working connection and
    // not one still being set up.
    ASSERT_TRUE(pumpUntil(client, [&] { return daemon.hasClient() && !daemon.packets().empty(); }));

    testing::internal::CaptureStderr();
    daemon.drop();
    ASSERT_TRUE(pumpUntil(client, [&] { return client.isShutdownRequested(); }));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("ERROR: Lost connection to Vantor Daemon. Shutting down..."),
              std::string::npos);
    EXPECT_FALSE(client.isConnected());
    client.sendAustat(u"a", u"b"); // the connection is gone: nothing reaches it
    client.sendDelstat(u"a");
    EXPECT_EQ(client.getDomain()->connectionCount(), 0u);
    // Still just the registration: none of the status calls, before connecting or after the loss,
    // was delivered.
    EXPECT_EQ(daemon.packets().size(), 1u);
}

TEST_F(VantorClientTest, NoDaemonRequestsShutdown)
{
    std::u16string nobody;
    {
        // Ending this daemon leaves an address that was real a moment ago but has no listener, so
        // the connection attempt fails.
        DaemonStandIn gone;
        nobody = gone.address();
    }
    VantorClient client;
    client.setDaemonAddress(nobody);
    testing::internal::CaptureStderr();
    client.connect(u"svc");
    ASSERT_TRUE(pumpUntil(client, [&] { return client.isShutdownRequested(); }));
    EXPECT_NE(
        testing::internal::GetCapturedStderr().find("ERROR: Failed to connect to Vantor Daemon. Shutting down..."),
        std::string::npos);
    EXPECT_FALSE(client.isConnected());
    client.sendDelstat(u"a");
}

} // namespace
