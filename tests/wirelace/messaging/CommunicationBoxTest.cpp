/*
 * Runs a CommunicationBox against a peer over loopback TCP, with each end in its own connection
 * domain. Data moves only while a domain is pumped: the box's waiting calls and pumpDomain serve
 * its side, and pumpUntil serves the peer's. A test therefore gets the listening port, connects a
 * Peer, lets getConnection complete the link, and alternates between the ends. Failed waits and
 * calls without a connection show up as FatalError.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DaemonStandIn.h"
#include "support/ThrownMessage.h"
#include "wirelace/core/ApplicationStation.h"
#include "wirelace/core/ByteArray.h"
#include "wirelace/core/Connection.h"
#include "wirelace/core/ConnectionDomain.h"
#include "wirelace/core/FakeClock.h"
#include "wirelace/core/FatalError.h"
#include "wirelace/core/TextConversion.h"
#include "wirelace/core/Utf16Bytes.h"
#include "wirelace/messaging/CommunicationBox.h"

using namespace wirelace;
using testsupport::thrownMessage;

namespace {

// The other end: a "packet" connection to the box, in a domain of its own.
class Peer : public ConnectionService {
public:
    explicit Peer(uint16_t port) : mDomain(std::make_unique<ConnectionDomain>(u"peer", false))
    {
        connection = mDomain->createConnection(u"tcp:127.0.0.1:" + intToWString(port), u"packet", this);
    }

    void send(const std::u16string& text)
    {
        connection->write(ByteArray(text));
        // Pumps until the bytes have left, so a hangUp right after a send does not lose them. A
        // close also ends the wait, and the null test must come first because the pointer is
        // cleared then.
        testsupport::pumpUntil({ mDomain.get() },
                               [&] { return connection == nullptr || connection->pendingOutput() == 0; });
    }
    // The member is cleared before destroy runs, so a notice arriving during the call finds
    // nothing left to forget. The connection must still be there when this is called.
    void hangUp() { std::exchange(connection, nullptr)->destroy(); }
    bool receive(size_t count)
    {
        // The wait also ends when the connection closes, so the count is checked again: a close
        // with too few packets is a failure.
        return testsupport::pumpUntil({ mDomain.get() },
                                      [&] { return received.size() >= count || connection == nullptr; }) &&
            received.size() >= count;
    }
    bool waitForClose()
    {
        return testsupport::pumpUntil({ mDomain.get() }, [&] { return connection == nullptr; });
    }

    void dataReceived(Connection*, const ByteArray& message) override { received.push_back(utf16FromBytes(message)); }
    // The domain tells of a close, or of a connection ended on this side.
    void connectionClosed(Connection* gone, const InternalException* cause) override
    {
        forget(gone);
        ConnectionService::connectionClosed(gone, cause);
    }
    void connectionDiscarded(Connection* gone, const InternalException*) override { forget(gone); }
    // Comparing first means that a late notice about another connection leaves the current one
    // alone.
    void forget(Connection* gone)
    {
        if (gone == connection)
            connection = nullptr;
    }

    Connection* connection = nullptr;
    std::vector<std::u16string> received;

private:
    // Declared last and so destroyed first, while the members its callbacks use still exist.
    std::unique_ptr<ConnectionDomain> mDomain;
};

std::u16string text(const std::unique_ptr<ByteArray>& packet)
{
    return utf16FromBytes(*packet);
}

class CommunicationBoxTest : public ::testing::Test {
protected:
    // The box goes before the station. The station is looked up, not created, and may be absent.
    void TearDown() override
    {
        box.reset();
        if (ApplicationStation* station = ApplicationStation::existingInstance())
            station->destroyInstance();
    }

    // Port 0 lets the system choose, so tests ask listeningPort() for the real number.
    std::unique_ptr<CommunicationBox> box = std::make_unique<CommunicationBox>(u"tcp:127.0.0.1:0", u"packet");
};

TEST_F(CommunicationBoxTest, ExchangesPacketsInArrivalOrder)
{
    EXPECT_TRUE(box->isListening());
    ASSERT_NE(box->listeningPort(), 0);
    Peer peer(box->listeningPort());
    box->getConnection(peer.connection);
    ASSERT_TRUE(box->isConnected());

    peer.send(u"one");
    peer.send(u"two");
    ASSERT_TRUE(box->hasPacket());
    EXPECT_EQ(text(box->waitForPacket()), u"one");
    EXPECT_EQ(text(box->waitForPacket()), u"two");

    box->sendPacket(ByteArray(u"back"));
    // The peer's receive pumps only its own domain, so the box's side has to be pumped here for
    // the packet to go out.
    box->pumpDomain();
    ASSERT_TRUE(peer.receive(1));
    EXPECT_EQ(peer.received, std::vector<std::u16string> { u"back" });

    testsupport::FakeClock clock; // ten rounds of waiting in no time
    // The queue is empty but the link is up, so the wait uses up its rounds and reports the
    // missing packet.
    EXPECT_EQ(thrownMessage<FatalError>([&] { box->waitForPacket(); }),
              u"(hasPacket()) test failed in CommunicationBox::waitForPacket().");
}

TEST_F(CommunicationBoxTest, APeerThatLeavesLeavesItsLastPacketsBehind)
{
    Peer peer(box->listeningPort());
    box->getConnection(peer.connection);
    peer.send(u"last words");
    peer.hangUp();
    EXPECT_TRUE(box->waitForClose());
    EXPECT_FALSE(box->isConnected());
    // What arrived before the close still counts; after it the box has nothing to wait on.
    ASSERT_TRUE(box->hasPacket());
    EXPECT_EQ(text(box->waitForPacket()), u"last words");
    // With the queue empty and the peer gone, even asking for a packet is an error, not a plain
    // false.
    EXPECT_EQ(thrownMessage<FatalError>([&] { box->hasPacket(); }), u"NULL != mConnection");
    EXPECT_EQ(thrownMessage<FatalError>([&] { box->sendPacket(ByteArray(u"x")); }), u"NULL != mConnection");
}

TEST_F(CommunicationBoxTest, ALaterPeerReplacesTheEarlierOne)
{
    Peer first(box->listeningPort());
    box->getConnection(first.connection);
    Peer second(box->listeningPort());
    box->getConnection(second.connection);
    // The box holds one connection at a time, so accepting the second hangs up the first.
    EXPECT_TRUE(first.waitForClose());
    second.send(u"from the second");
    EXPECT_EQ(text(box->waitForPacket()), u"from the second");
}

TEST_F(CommunicationBoxTest, CloseStopsListeningAndHangsUp)
{
    Peer peer(box->listeningPort());
    box->getConnection(peer.connection);
    box->close();
    EXPECT_FALSE(box->isListening());
    EXPECT_FALSE(box->isConnected());
    EXPECT_EQ(box->listeningPort(), 0);
    EXPECT_TRUE(peer.waitForClose());
    box->close(); // closing twice does nothing more
}

TEST_F(CommunicationBoxTest, BoundedWaitsFailWithoutAPeer)
{
    testsupport::FakeClock clock; // the rounds' sleeps cost no real time
    EXPECT_EQ(thrownMessage<FatalError>([&] { box->getConnection(nullptr); }), u"Timeout getting a connection.");
    // Ten rounds of 10 ms each: the vector's arguments are count and value.
    EXPECT_EQ(clock.slept, std::vector<int64_t>(10, 10));
    EXPECT_TRUE(box->waitForClose()); // nothing to wait for
    // Without a connection the complaint is about the link, not about a packet that failed to
    // come.
    EXPECT_EQ(thrownMessage<FatalError>([&] { box->waitForPacket(); }), u"NULL != mConnection");
}

TEST_F(CommunicationBoxTest, TheStationsTeardownLeavesTheBoxSafe)
{
    Peer peer(box->listeningPort());
    box->getConnection(peer.connection);
    ASSERT_TRUE(ApplicationStation::existingInstance() != nullptr);
    // Takes the listener and the connection away underneath the box, which must notice: the
    // queries below and the later close() would otherwise use objects that are gone.
    ApplicationStation::existingInstance()->destroyInstance();
    EXPECT_FALSE(box->isListening());
    EXPECT_FALSE(box->isConnected());
    box->close();
    EXPECT_TRUE(peer.waitForClose());
}

} // namespace
