// The life of a connection as a host sees it through the six exports, against loopback
// peers written with plain sockets.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "LoopbackPeer.h"

using namespace wltest;

namespace {

class ConnectionLifecycle : public ::testing::Test {
protected:
    // The recorder is shared by the whole program, so what an earlier test left in it must go
    // before the next one counts events.
    void SetUp() override { Recorder::get().reset(); }
    Recorder& rec() { return Recorder::get(); }

    // A "direct" connection to the peer, pumped until it is established.
    ConnectionHandle established(LoopbackPeer& peer, const std::u16string& protocol = u"direct")
    {
        // Connecting comes first, then the peer's accept, then the pumping that brings the event.
        // The checks are EXPECT because gtest allows ASSERT only in functions that return void.
        ConnectionHandle c = connect(peer.tcpSpec(), protocol);
        EXPECT_NE(c, nullptr) << narrow(getLastError());
        EXPECT_TRUE(peer.accept());
        EXPECT_TRUE(pumpUntilEvent(c, EventEstablished));
        return c;
    }
};

TEST_F(ConnectionLifecycle, EstablishedDataThenPeerCloseGivesClosedAndDeletedInOnePump)
{
    LoopbackPeer peer;
    ConnectionHandle c = established(peer);
    EXPECT_EQ(rec().find(c, EventEstablished)->message, "noMessage");

    peer.send("hello, host");
    // The bytes may come in several callbacks, so this waits for the joined text. The peer closes
    // after that, which keeps this case apart from the one where data and close arrive together.
    ASSERT_TRUE(pumpUntil(c, [&] { return rec().received(c) == "hello, host"; }));
    peer.closePeer();
    ASSERT_TRUE(pumpUntilEvent(c, EventDeleted));

    EXPECT_EQ(rec().typesOf(c), (std::vector<int32_t> { EventEstablished, EventClosed, EventDeleted }));
    const Event* closed = rec().find(c, EventClosed);
    EXPECT_EQ(closed->message, "noMessage");
    // Equal pump numbers show that both events came from the same pump, with no chance for the
    // host to use the handle in between.
    EXPECT_EQ(closed->pump, rec().find(c, EventDeleted)->pump);
    EXPECT_EQ(rec().find(c, EventDeleted)->message, "noMessage");
}

TEST_F(ConnectionLifecycle, DataSentJustBeforeThePeerClosesIsDeliveredFirst)
{
    LoopbackPeer peer;
    ConnectionHandle c = established(peer);
    // 20000 bytes are more than two reads of 8192. The letters repeat every 26 bytes and 8192
    // leaves a remainder of 2, so a lost or swapped block shifts the pattern and shows up in the
    // comparison.
    std::string payload(20000, 'x');
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<char>('a' + i % 26);
    peer.send(payload);
    // Closed without a pump since the send, so the library can meet the end of the stream while
    // data is still unread.
    peer.closePeer();
    ASSERT_TRUE(pumpUntilEvent(c, EventDeleted));
    EXPECT_EQ(rec().received(c), payload);
}

TEST_F(ConnectionLifecycle, RefusedConnectGivesOpenFailedThenDeletedInOnePump)
{
    ConnectionHandle c = connect(u"tcp:127.0.0.1:" + widen(std::to_string(refusedPort())), u"direct");
    // A refused connect is not an error of the call: the handle is valid, and the failure comes
    // later as an event.
    ASSERT_NE(c, nullptr) << narrow(getLastError());
    ASSERT_TRUE(pumpUntilEvent(c, EventDeleted));
    // Neither an established nor a closed event may appear, since the connection was never open.
    EXPECT_EQ(rec().typesOf(c), (std::vector<int32_t> { EventFailed, EventDeleted }));
    EXPECT_EQ(rec().find(c, EventFailed)->message, "open failed");
    EXPECT_EQ(rec().find(c, EventFailed)->pump, rec().find(c, EventDeleted)->pump);
}

TEST_F(ConnectionLifecycle, EmptyHostMeansTheLocalHost)
{
    LoopbackPeer peer;
    // The host field between the two colons is empty, as in "tcp::8000".
    ConnectionHandle c = connect(u"tcp::" + widen(std::to_string(peer.port())), u"direct");
    ASSERT_NE(c, nullptr) << narrow(getLastError());
    ASSERT_TRUE(peer.accept());
    EXPECT_TRUE(pumpUntilEvent(c, EventEstablished));
}

TEST_F(ConnectionLifecycle, BytesWrittenWhileOpeningGoOutAfterEstablished)
{
    LoopbackPeer peer;
    ConnectionHandle c = connect(peer.tcpSpec(), u"line:NETASCII");
    ASSERT_NE(c, nullptr);
    const std::string line = "first";
    // Written before the peer has accepted and before any pump of this test, so the library has to
    // keep the bytes until the connection is open.
    EXPECT_EQ(writeToConnection(c, reinterpret_cast<const uint8_t*>(line.data()), 5), 1u);
    ASSERT_TRUE(peer.accept());
    ASSERT_TRUE(pumpUntilEvent(c, EventEstablished));
    // Five bytes of text and the two of the line end that the NETASCII framing adds make 7.
    EXPECT_EQ(peer.receive(7), "first\r\n");
}

TEST_F(ConnectionLifecycle, DirectDeliversAtMostOneReadOfEightKilobytesPerPump)
{
    LoopbackPeer peer;
    ConnectionHandle c = established(peer);
    const std::string payload(50000, 'd');
    peer.send(payload);
    // With everything waiting, a pump that read in a loop could deliver more than one block, which
    // the checks below would catch.
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // let it all arrive
    ASSERT_TRUE(pumpUntil(c, [&] { return rec().received(c).size() == payload.size(); }));
    int lastPump = -1;
    for (const Message& m : rec().messages) {
        EXPECT_LE(m.bytes.size(), 8192u);
        // Messages are recorded in the order of their callbacks, so comparing each with the one
        // before is enough.
        EXPECT_NE(m.pump, lastPump) << "two data callbacks in one pump";
        lastPump = m.pump;
    }
    // 50000 bytes at 8192 a read fill six reads and part of a seventh.
    EXPECT_GE(rec().messageCount(c), 7u);
}

TEST_F(ConnectionLifecycle, StalledPeerClosesWithTheWriteTimeoutText)
{
    // This test has the peer read nothing, so the buffers between the two sides fill up and output
    // stays behind in the library.
    LoopbackPeer peer(4096);
    ConnectionHandle c = established(peer);
    ASSERT_EQ(setConnectionWriteTimeout(c, 100), 1u);
    const std::string chunk(1 << 20, 's');
    // Offers at most 64 MiB in pieces of 1 MiB. The loop ends at the closed event because writes
    // to a dead handle are refused and would fail the assertion.
    for (int i = 0; i < 64 && !rec().has(c, EventClosed); ++i) {
        ASSERT_EQ(
            writeToConnection(c, reinterpret_cast<const uint8_t*>(chunk.data()), static_cast<int32_t>(chunk.size())),
            1u);
        // Direct calls to pumpConnection must count the pump themselves, or events from different
        // pumps would carry the same number.
        ++rec().pumps;
        pumpConnection(c);
    }
    ASSERT_TRUE(pumpUntilEvent(c, EventDeleted));
    EXPECT_EQ(rec().find(c, EventClosed)->message, "write timeout after 100ms");
}

TEST_F(ConnectionLifecycle, IdleConnectionIsNeverClosedByTheWriteTimeout)
{
    LoopbackPeer peer;
    ConnectionHandle c = established(peer);
    ASSERT_EQ(setConnectionWriteTimeout(c, 20), 1u);
    const std::string line = "sent at once";
    ASSERT_EQ(writeToConnection(c, reinterpret_cast<const uint8_t*>(line.data()), static_cast<int32_t>(line.size())),
              1u);
    // The test does not pump between the write and this receive, so the bytes have to leave
    // without the host's help.
    EXPECT_EQ(peer.receive(line.size()), line);
    // 200 ms is ten times the timeout. It may run only while output is waiting, and here nothing
    // is.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (std::chrono::steady_clock::now() < until) {
        ASSERT_EQ(pumpConnection(c), 1u);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(rec().has(c, EventClosed));
    peer.closePeer();
    EXPECT_TRUE(pumpUntilEvent(c, EventDeleted));
}

TEST_F(ConnectionLifecycle, WritingToAPeerThatWentAwayClosesInsteadOfKillingTheHost)
{
    LoopbackPeer peer;
    ConnectionHandle c = established(peer);
    peer.closePeer();
    const std::string chunk(4096, 'w');
    // Sends into a reset connection would raise a signal that ends the process by default.
    for (int i = 0; i < 50 && !rec().has(c, EventClosed); ++i) {
        writeToConnection(c, reinterpret_cast<const uint8_t*>(chunk.data()), static_cast<int32_t>(chunk.size()));
        ++rec().pumps;
        // A pump that finds the peer gone still succeeds; the host learns of the loss from the
        // events.
        EXPECT_EQ(pumpConnection(c), 1u);
    }
    EXPECT_TRUE(pumpUntilEvent(c, EventDeleted));
    EXPECT_TRUE(rec().has(c, EventClosed));
}

TEST_F(ConnectionLifecycle, TestTransportTakesNothingSoOutputStalls)
{
    ConnectionHandle c = connect(u"test", u"direct");
    ASSERT_NE(c, nullptr);
    // The "test" transport needs no peer to become established.
    ASSERT_TRUE(pumpUntilEvent(c, EventEstablished));
    ASSERT_EQ(setConnectionWriteTimeout(c, 10), 1u);
    const uint8_t byte = 't';
    // A single byte that is not taken is enough to start the timeout.
    ASSERT_EQ(writeToConnection(c, &byte, 1), 1u);
    ASSERT_TRUE(pumpUntilEvent(c, EventDeleted));
    EXPECT_EQ(rec().find(c, EventClosed)->message, "write timeout after 10ms");
}

TEST_F(ConnectionLifecycle, ThrowingEventCallbackIsReportedAsClientException)
{
    LoopbackPeer peer;
    ConnectionHandle c = connect(peer.tcpSpec(), u"direct");
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(peer.accept());
    // Set before the first pump, so that the established event is the one that throws;
    // established() would have used that event up.
    rec().throwOnEvent = true;
    uint32_t result = 1;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Any result other than 1 ends the loop, and the deadline keeps a lost exception from hanging
    // the test.
    while (result == 1 && std::chrono::steady_clock::now() < until)
        result = pumpConnection(c);
    rec().throwOnEvent = false;
    EXPECT_EQ(result, ErrorOperationFailed);
    EXPECT_EQ(narrow(getLastError()), "Client Callback has resulted in an exception thrown.");
    // The connection lives on: the peer's bytes still arrive.
    peer.send("after");
    EXPECT_TRUE(pumpUntil(c, [&] { return rec().received(c) == "after"; }));
}

TEST_F(ConnectionLifecycle, ThrowingDataCallbackGivesTheUnhandledText)
{
    LoopbackPeer peer;
    ConnectionHandle c = established(peer);
    peer.send("boom");
    // Set after the established event, so the exception comes from the data callback. That one is
    // reported with the general text of the pump, not with the text for a throwing event callback.
    rec().throwOnData = true;
    uint32_t result = 1;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (result == 1 && std::chrono::steady_clock::now() < until)
        result = pumpConnection(c);
    rec().throwOnData = false;
    EXPECT_EQ(result, ErrorOperationFailed);
    EXPECT_EQ(narrow(getLastError()), "pumpConnection: Unhandled Exception trying to create connection and pump once.");
}

} // namespace
