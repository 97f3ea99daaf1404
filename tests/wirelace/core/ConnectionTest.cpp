// A connection's pump over the in-memory transport: heartbeats, silence, stalls, deadlines,
// deferred deletion and discards.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FakeClock.h"

#include "wirelace/core/ApplicationStation.h"
#include "wirelace/core/ByteArray.h"
#include "wirelace/core/Clock.h"
#include "wirelace/core/Connection.h"
#include "wirelace/core/ConnectionEventHandler.h"
#include "wirelace/core/FatalError.h"
#include "wirelace/core/InternalException.h"
#include "wirelace/core/TestTransport.h"

using namespace wirelace;

namespace {

// Turns the callbacks into an ordered list of short strings, so a test can compare a connection's
// whole life in one go. The closed, established, failed and deleted overrides call the base class
// before logging; the discarded one only logs.
struct Recording : ConnectionEventHandler {
    std::vector<std::string> log;
    std::vector<std::string> messages;
    bool destroyOnData = false;
    bool throwOnData = false;

    // A null cause gives an empty suffix, so a plain close is logged as "closed" and one with a
    // cause as, for example, "closed:header problem". Each UTF-16 unit is narrowed to one char,
    // which keeps the text intact only for ASCII messages.
    static std::string text(const InternalException* cause)
    {
        if (!cause)
            return "";
        const std::u16string m = cause->getMessage();
        return ":" + std::string(m.begin(), m.end());
    }
    void dataReceived(Connection* c, const ByteArray& message) override
    {
        messages.emplace_back(reinterpret_cast<const char*>(message.getData()), static_cast<size_t>(message.length()));
        log.push_back("data");
        // The entry pushed after destroy shows whether the connection was dropped at once or is
        // held until the pump step ends.
        if (destroyOnData) {
            c->destroy();
            log.push_back(serves(c) ? "still served" : "gone");
        }
        // Comes last, so with both flags set the exception leaves a connection whose destruction
        // has already been asked for.
        if (throwOnData)
            throw ClientGeneratedException(u"from the handler");
    }
    void connectionClosed(Connection* c, const InternalException* cause) override
    {
        ConnectionEventHandler::connectionClosed(c, cause);
        log.push_back("closed" + text(cause));
    }
    void connectionDiscarded(Connection*, const InternalException*) override { log.push_back("discarded"); }
    void connectionEstablished(Connection* c) override
    {
        ConnectionEventHandler::connectionEstablished(c);
        log.push_back("established");
    }
    void connectionFailed(Connection* c, const InternalException* cause) override
    {
        ConnectionEventHandler::connectionFailed(c, cause);
        log.push_back("failed" + text(cause));
    }
    void connectionDeleted(Connection* c) override
    {
        ConnectionEventHandler::connectionDeleted(c);
        log.push_back("deleted");
    }
};

class ConnectionPump : public ::testing::Test {
protected:
    // A connection over a test transport that the test keeps a pointer to.
    Connection* make(const std::u16string& protocol, int32_t inactivity, int32_t heartbeat, int32_t writeTimeout)
    {
        // The fixture never deletes this object. A second call overwrites the pointer, so a test
        // that makes two connections can reach only the newer transport.
        transport = new TestTransport();
        registerTransport(u"pumptest", transport);
        return new Connection(u"pumptest", protocol, &handler, inactivity, heartbeat, writeTimeout);
    }
    void feed(const std::string& bytes) { transport->queueIncoming(ByteArray(bytes)); }

    // Time moves only when a test advances it.
    testsupport::FakeClock clock;
    // Declared after the clock and therefore destroyed before it: connections that go down with
    // the handler still see the fake time.
    Recording handler;
    TestTransport* transport = nullptr;
};

// The interval has to be exceeded, not just reached: at 50 ms nothing is sent, at 51 ms one frame
// of 12 bytes goes out. The inactivity limit of 0 keeps silence from closing the connection
// meanwhile.
TEST_F(ConnectionPump, HeartbeatsGoOutAfterTheInterval)
{
    Connection* c = make(u"packet", 0, 50, 60000);
    ByteArray capture(64);
    transport->setCaptureArray(&capture);
    c->pump(0);
    EXPECT_EQ(handler.log, (std::vector<std::string> { "established" }));
    clock.advance(50);
    c->pump(0);
    EXPECT_EQ(transport->getCapturedBytes()->length(), 0) << "not before the interval has passed";
    clock.advance(1);
    c->pump(0);
    auto sent = transport->getCapturedBytes();
    ASSERT_EQ(sent->length(), 12);
    EXPECT_EQ(sent->getUInt32BE(0), 0xFEEDC0DEu);
    c->destroy();
}

// The pump at exactly 100 ms does not restart the count. The next one sees 100 + 150 = 250 ms of
// silence, and the message quotes that measured time rather than the limit of 100.
TEST_F(ConnectionPump, SilenceBeyondTheLimitCloses)
{
    Connection* c = make(u"packet", 100, 0, 60000);
    c->pump(0);
    ASSERT_EQ(handler.log.size(), 1u);
    clock.advance(100);
    c->pump(0);
    ASSERT_EQ(handler.log.size(), 1u) << "the limit itself is not beyond it";
    clock.advance(150);
    c->pump(0);
    ASSERT_EQ(handler.log.size(), 4u);
    EXPECT_EQ(handler.log[1], "closed:no incoming bytes in 250 milliseconds.");
    EXPECT_EQ(handler.log[3], "deleted");
}

// An inactivity argument of -1 selects the protocol's own default: 0, meaning no limit, for direct
// and 300000 ms, five minutes, for packet.
TEST_F(ConnectionPump, DirectHasNoSilenceLimitButPacketHasTheDefault)
{
    Connection* direct = make(u"direct", -1, 0, 1000);
    EXPECT_EQ(direct->getInactivityLimit(), 0);
    direct->destroy();
    Connection* packet = make(u"packet", -1, 0, 1000);
    EXPECT_EQ(packet->getInactivityLimit(), 300000);
    packet->destroy();
}

// The stall is timed from the write that could not be taken, not from the start of the connection,
// so the 250 idle milliseconds before it do not count. It survives 100 ms and closes at 101;
// unlike the silence message, the text quotes the limit, not the elapsed time.
TEST_F(ConnectionPump, WriteStallClosesOnlyAfterTheLimitAndOnlyWithBytesWaiting)
{
    Connection* c = make(u"direct", 0, 0, 100);
    c->pump(0);
    clock.advance(250);
    c->pump(0); // nothing to send: no stall however long it idles
    c->pump(0);
    EXPECT_EQ(handler.log, (std::vector<std::string> { "established" }));
    const std::string bytes = "stuck";
    c->write(reinterpret_cast<const uint8_t*>(bytes.data()), 5); // takes 0: the stall begins
    c->pump(0);
    EXPECT_EQ(handler.log.size(), 1u);
    clock.advance(100);
    c->pump(0);
    EXPECT_EQ(handler.log.size(), 1u) << "the limit itself is not beyond it";
    clock.advance(1);
    c->pump(0);
    EXPECT_EQ(handler.log,
              (std::vector<std::string> { "established", "closed:write timeout after 100ms", "discarded", "deleted" }));
}

// Even a late pump makes progress by one message, so a connection that is served late cannot
// starve. The lines "b" and "c" stay queued until the next pump, where 0 means no deadline and
// both are delivered.
TEST_F(ConnectionPump, PastDeadlineStillDeliversOneMessage)
{
    Connection* c = make(u"line:UNIX", 0, 0, 1000);
    c->pump(0);
    feed("a\nb\nc\n");
    c->pump(currentTimeMillis() - 1); // a deadline already past
    EXPECT_EQ(handler.messages, (std::vector<std::string> { "a" }));
    c->pump(0);
    EXPECT_EQ(handler.messages, (std::vector<std::string> { "a", "b", "c" }));
    c->destroy();
}

// Inside a callback destroy only requests the deletion. The pump then stops before "two", which is
// why the log holds a single "data", and finishes with "discarded" and "deleted".
TEST_F(ConnectionPump, DestroyFromDataCallbackWaitsForTheStepToEnd)
{
    Connection* c = make(u"line:UNIX", 0, 0, 1000);
    c->pump(0);
    handler.destroyOnData = true;
    feed("one\ntwo\n");
    c->pump(0);
    // The connection stays ours during the callback; the second line is not delivered.
    EXPECT_EQ(handler.log,
              (std::vector<std::string> { "established", "data", "still served", "discarded", "deleted" }));
}

// There is no separate pump to establish the connection here, so a single call opens it, delivers
// "a", and lets the exception through. Cleanup must therefore happen during unwinding, as no later
// pump will come.
TEST_F(ConnectionPump, HandlerThatDestroysAndThrowsStillHasItsConnectionDeleted)
{
    Connection* c = make(u"line:UNIX", 0, 0, 60000);
    handler.destroyOnData = true;
    handler.throwOnData = true;
    feed("a\nb\n");
    EXPECT_THROW(c->pump(0), ClientGeneratedException);
    // The hold of the pump step ends as the exception leaves it: the connection is gone.
    EXPECT_EQ(handler.log,
              (std::vector<std::string> { "established", "data", "still served", "discarded", "deleted" }));
    EXPECT_TRUE(handler.getConnections().empty());
}

// The line queued ahead of the close must reach the handler first, and an orderly close has no
// cause, hence no suffix on "closed". As c is pumped a second time, it must not be deleted before
// that second call.
TEST_F(ConnectionPump, PeerCloseIsDeliveredAtTheEndOfTheStep)
{
    Connection* c = make(u"line:UNIX", 0, 0, 1000);
    c->pump(0);
    feed("last\n");
    transport->queuePeerClose();
    c->pump(0);
    c->pump(0);
    EXPECT_EQ(handler.log, (std::vector<std::string> { "established", "data", "closed", "discarded", "deleted" }));
}

// A connection that never opened gets "failed" in place of both "established" and "closed", yet
// ends with the same "discarded" and "deleted" pair.
TEST_F(ConnectionPump, FailedOpenIsReportedThenDeleted)
{
    Connection* c = make(u"direct", 0, 0, 1000);
    transport->mFailFinishOpen = true;
    c->pump(0);
    EXPECT_EQ(handler.log, (std::vector<std::string> { "failed:simulated exception", "discarded", "deleted" }));
}

// isOpen may be the first to run into the failure. It answers false, on repeated calls too,
// without calling the handler, and the failure is kept so that the pump reports it exactly once.
TEST_F(ConnectionPump, FailedOpenSeenByIsOpenIsStillReportedByThePump)
{
    Connection* c = make(u"direct", 0, 0, 1000);
    transport->mFailFinishOpen = true;
    EXPECT_FALSE(c->isOpen());
    EXPECT_FALSE(c->isOpen());
    c->pump(0);
    EXPECT_EQ(handler.log, (std::vector<std::string> { "failed:simulated exception", "discarded", "deleted" }));
}

// While a reference is held, each pump after destroy repeats "discarded" and nothing more: two
// pumps, two entries.
TEST_F(ConnectionPump, DiscardPendingOnlyTellsTheHandler)
{
    Connection* c = make(u"direct", 0, 0, 1000);
    c->pump(0);
    c->addReference();
    c->destroy(); // deletion waits for the reference
    c->pump(0);
    c->pump(0);
    EXPECT_EQ(handler.log, (std::vector<std::string> { "established", "discarded", "discarded" }));
    // Giving up the last reference deletes the connection within this call, without another pump,
    // so c must not be used afterwards.
    c->release();
    EXPECT_EQ(handler.log.back(), "deleted");
}

TEST_F(ConnectionPump, BadFrameClosesWithItsText)
{
    Connection* c = make(u"packet", 0, 0, 1000);
    c->pump(0);
    // Twelve zero bytes are as long as the heartbeat frame, so a complete header is there to be
    // rejected. The explicit count is needed because a plain literal would end at its first zero.
    feed(std::string(12, '\0'));
    c->pump(0);
    EXPECT_EQ(handler.log,
              (std::vector<std::string> { "established", "closed:header problem", "discarded", "deleted" }));
}

// The deletion takes place in a base class destructor, when the Recording part no longer exists,
// so its overrides could not be reached by then.
TEST_F(ConnectionPump, HandlerDestroyedFirstDestroysItsConnectionsSilently)
{
    auto* own = new Recording();
    auto* t = new TestTransport();
    registerTransport(u"pumptest-own", t);
    Connection* c = new Connection(u"pumptest-own", u"direct", own, 0, 0, 1000);
    c->pump(0);
    // Copied first because the handler's own log is freed along with it.
    std::vector<std::string> log = own->log;
    delete own; // deletes the connection without calling back
    EXPECT_EQ(log, (std::vector<std::string> { "established" }));
}

TEST_F(ConnectionPump, DeletedConnectionLeavesThePumpLoop)
{
    Connection* c = make(u"direct", 0, 0, 1000);
    ApplicationStation::instance()->addPumpable(c);
    ASSERT_TRUE(ApplicationStation::instance()->hasPumpable(c));
    // Outside a pump step and with no references held, destroy deletes at once. The station must
    // drop its entry by itself, or its loop would go on to pump a dead pointer.
    c->destroy();
    EXPECT_FALSE(ApplicationStation::instance()->hasPumpable(c));
}

// Opens, receives a line, sends one and sees the peer close, with the n-th operation of the
// transport failing (0: none). Returns what the handler was told, "not created" when the
// connection could not be made, and "threw" for every pump or write an exception left.
std::vector<std::string> lifeWithFailure(int32_t n)
{
    auto* transport = new TestTransport();
    transport->failOperation(n);
    ByteArray capture(16);
    transport->setCaptureArray(&capture);
    transport->queueIncoming(ByteArray(std::string("hello\n")));
    transport->queuePeerClose();
    registerTransport(u"nth", transport);
    // Declared after the capture array so that it is destroyed first, taking a remaining
    // connection with it while the array still exists.
    Recording handler;
    Connection* c = nullptr;
    try {
        c = new Connection(u"nth", u"line:UNIX", &handler, 0, 0, 60000);
    } catch (const InternalException&) {
        handler.log.push_back("not created");
        return handler.log;
    }
    // An empty connection set means that c has been deleted, so this test must come before each
    // use of the pointer. Six steps bound a life that does not end.
    for (int step = 0; step < 6 && !handler.getConnections().empty(); ++step) {
        try {
            c->pump(0);
            // Checked again because the pump just above may already have ended the connection.
            if (step == 0 && !handler.getConnections().empty())
                c->write(reinterpret_cast<const uint8_t*>("x"), 1);
        } catch (const InternalException&) {
            handler.log.push_back("threw");
        }
    }
    if (!handler.getConnections().empty()) {
        c->destroy(); // a life that never ended: the test fails below, without leaking
        handler.log.push_back("never ended");
    }
    return handler.log;
}

// Moves one failure through the scenario, a position later each round, until a run ends before
// reaching it. A failing run may complete normally, stop at creation, or report one close or
// failure followed by one deletion.
TEST_F(ConnectionPump, EachFailingTransportOperationEndsTheConnectionOnceWithoutLeaks)
{
    const std::vector<std::string> whole { "established", "data", "closed", "discarded", "deleted" };
    int32_t n = 1;
    for (; n < 50; ++n) {
        SCOPED_TRACE("operation " + std::to_string(n) + " fails");
        // The counters are shared by all test transports, so only the difference across one run
        // says something about that run.
        const int32_t causedBefore = TestTransport::failuresCaused();
        const int32_t liveBefore = TestTransport::liveCount();
        const std::vector<std::string> log = lifeWithFailure(n);
        EXPECT_EQ(TestTransport::liveCount(), liveBefore) << "the transport is freed";
        // No new failure means the scenario has fewer than n operations, and every position in it
        // has been tried.
        if (TestTransport::failuresCaused() == causedBefore) {
            EXPECT_EQ(log, whole) << "with no failure the whole life runs";
            break;
        }
        if (log == whole)
            continue; // a failure the life absorbs (the peer is gone, or closing twice)
        if (log == std::vector<std::string> { "not created" })
            continue;
        // Matches at position 0 only, so "closed" and "closed:simulated exception" both count as a
        // close.
        const auto count = [&](const std::string& prefix) {
            return std::count_if(log.begin(), log.end(), [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
        };
        EXPECT_EQ(count("closed") + count("failed"), 1) << ::testing::PrintToString(log);
        EXPECT_EQ(count("deleted"), 1) << ::testing::PrintToString(log);
        EXPECT_EQ(log.back(), "deleted");
        EXPECT_EQ(count("threw") + count("never ended"), 0) << ::testing::PrintToString(log);
    }
    // The counter reaches 50 only when the loop was never left through the break.
    EXPECT_LT(n, 50) << "the scenario succeeds once the failure comes late enough";
    EXPECT_EQ(lifeWithFailure(0), whole);
}

// Setting the same owner twice is harmless and null clears it, but replacing one owner directly by
// another is a fatal error.
TEST(ConnectionHandlerOwner, SameOrNoOwnerPassesAnotherFails)
{
    struct Owner : ConnectionOwner {
        void forgetHandler(ConnectionEventHandler*) override { }
    } first, second;
    Recording handler;
    handler.setOwner(&first);
    handler.setOwner(&first);
    EXPECT_THROW(handler.setOwner(&second), FatalError);
    handler.setOwner(nullptr);
}

// The first line grows to 200 * 997 = 199400 bytes over 200 pumps before its terminator arrives.
// The letter changes from piece to piece, so a lost or swapped neighbour would show in the
// comparison.
TEST_F(ConnectionPump, LongLinesArrivingInPiecesAreReassembled)
{
    Connection* c = make(u"line:NETASCII", 0, 0, 1000);
    c->pump(0);
    std::string expected;
    for (int i = 0; i < 200; ++i) {
        const std::string piece(997, static_cast<char>('a' + i % 26));
        expected += piece;
        feed(piece);
        c->pump(0);
    }
    // One feed ends the long line and brings a complete second one; they must come out as two
    // messages, without their line ends.
    feed("\r\nnext\r\n");
    c->pump(0);
    EXPECT_EQ(handler.messages, (std::vector<std::string> { expected, "next" }));
    c->destroy();
}

} // namespace
