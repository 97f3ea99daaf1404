#include <gtest/gtest.h>

#include <string>

#include "support/ThrownMessage.h"
#include "wirelace/core/ApplicationStation.h"
#include "wirelace/core/ByteArray.h"
#include "wirelace/core/Clock.h"
#include "wirelace/core/Connection.h"
#include "wirelace/core/ConnectionDomain.h"
#include "wirelace/core/FatalError.h"
#include "wirelace/messaging/VantorClient.h"

using namespace wirelace;
using testsupport::thrownMessage;

namespace {

class VantorClientTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (ApplicationStation* station = ApplicationStation::existingInstance())
            station->destroyInstance();
    }
};

TEST_F(VantorClientTest, DaemonCommands)
{
    VantorClient client;
    Connection* from = new Connection(u"test", u"packet", nullptr); // deletes itself on destroy
    struct Case {
        std::u16string packet;
        bool shutdown;
    };
    const Case cases[] = { { u"X\t", false }, { u"S", false }, { u"S\t", true } };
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

TEST_F(VantorClientTest, LostDaemonRequestsShutdownAndStatusCallsStaySafe)
{
    VantorClient client;
    client.sendAustat(u"a", u"b"); // not connected: nothing happens
    testing::internal::CaptureStderr();
    client.connect(u"svc");
    EXPECT_EQ(thrownMessage<FatalError>([&] { client.connect(u"svc"); }), u"mCD == 0");
    ASSERT_NE(client.getDomain(), nullptr);
    EXPECT_EQ(client.getDomain()->getName(), u"svc");
    EXPECT_TRUE(ApplicationStation::instance()->hasPumpable(client.getDomain()));

    // No daemon listens in the test environment, so the connection fails or is lost.
    for (int round = 0; round < 5000 && !client.isShutdownRequested(); ++round) {
        client.getDomain()->pumpForTimeSlice();
        sleepMillis(1);
    }
    testing::internal::GetCapturedStderr();
    ASSERT_TRUE(client.isShutdownRequested());
    EXPECT_FALSE(client.isConnected());
    client.sendAustat(u"a", u"b");
    client.sendDelstat(u"a");
    EXPECT_EQ(client.getDomain()->connectionCount(), 0u);
}

} // namespace
