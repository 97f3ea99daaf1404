// Result codes and last-error texts of the six exports.
#include <gtest/gtest.h>

#include <cstdlib>

#include "LoopbackPeer.h"

using namespace wltest;

namespace {

// The texts for creating and pumping differ in nothing but the function name in front, so they are
// compared whole.
const char* const kCreateText = "createConnection: Unhandled Exception trying to create connection and pump once.";
const char* const kPumpText = "pumpConnection: Unhandled Exception trying to create connection and pump once.";
const char* const kWriteText = "writeToConnection: Unhandled Exception trying to write connection.";
const char* const kTimeoutText = "setConnectionWriteTimeout: Unhandled Exception trying to set write timeout.";

class Exports : public ::testing::Test {
protected:
    void SetUp() override
    {
        Recorder::get().reset();
        // A successful call leaves the last error as it was, so a text from an earlier test would
        // otherwise still be there.
        clearLastError();
    }
};

// Runs body in a freshly started copy of this program, where the library has not yet seen
// a first call; body exits with 0 when every check held.
#define IN_FRESH_PROCESS(body)                                                                                         \
    do {                                                                                                               \
        ::testing::FLAGS_gtest_death_test_style = "threadsafe";                                                        \
        EXPECT_EXIT(                                                                                                   \
            {                                                                                                          \
                body;                                                                                                  \
                std::exit(0);                                                                                          \
            },                                                                                                         \
            ::testing::ExitedWithCode(0), "");                                                                         \
    } while (0)

// For use in the fresh process: a gtest check that failed there would not reach the parent's
// results, so the condition is printed and the exit code 1 makes EXPECT_EXIT fail.
#define REQUIRE(condition)                                                                                             \
    if (!(condition)) {                                                                                                \
        std::fprintf(stderr, "failed: %s\n", #condition);                                                              \
        std::exit(1);                                                                                                  \
    }

TEST_F(Exports, FirstCallbacksRule)
{
    // The rule concerns the first call in a process, which another test may already have made in
    // this one. The body is a single macro argument: a comma outside parentheses, as in "int a,
    // b;", would split it, and braces do not prevent that.
    IN_FRESH_PROCESS({
        REQUIRE(getLastError() != nullptr && getLastError()[0] == 0);
        LoopbackPeer peer;
        // A null callback on the first call: nothing made, and a text saying why.
        REQUIRE(createConnection(peer.tcpSpec().c_str(), u"direct", &Recorder::onEvent, nullptr) == nullptr);
        REQUIRE(!narrow(getLastError()).empty());
        clearLastError();
        REQUIRE(getLastError()[0] == 0);
        ConnectionHandle first = connect(peer.tcpSpec(), u"direct");
        REQUIRE(first != nullptr);
        // Later calls keep the first pair, even with other callbacks or none.
        ConnectionHandle second = createConnection(peer.tcpSpec().c_str(), u"direct", nullptr, nullptr);
        REQUIRE(second != nullptr);
        REQUIRE(pumpUntilEvent(first, EventEstablished));
        REQUIRE(pumpUntilEvent(second, EventEstablished));
        REQUIRE(getLastError()[0] == 0);
    });
}

TEST_F(Exports, CreationFailuresReturnNullWithTheirTexts)
{
    // Each case has one fault, in the transport or in the protocol, and the other half is well
    // formed, so a refusal can be put down to that one part.
    struct Case {
        std::u16string transport;
        std::u16string protocol;
    } cases[] = {
        { u"bogus:127.0.0.1:1", u"direct" },
        { u"tcp:127.0.0.1", u"direct" }, // no port field
        { u"udp", u"direct" }, // no port field
        { u"tcp:127.0.0.1:1", u"Direct" }, // names are case-sensitive
        { u"tcp:127.0.0.1:1", u"line" }, // line needs its terminator
        { u"tcp:127.0.0.1:1", u"packet:sha1" },
    };
    for (const Case& c : cases) {
        // Cleared for each case, because all of them leave the same text and an old one would pass
        // for a new one.
        clearLastError();
        EXPECT_EQ(connect(c.transport, c.protocol), nullptr);
        EXPECT_EQ(narrow(getLastError()), kCreateText);
    }
    // Null in place of the transport text must be refused in the same way as a malformed one.
    EXPECT_EQ(createConnection(nullptr, u"direct", &Recorder::onEvent, &Recorder::onData), nullptr);
    EXPECT_EQ(narrow(getLastError()), kCreateText);
}

TEST_F(Exports, HandlesThatAreNotLiveConnectionsAreRefused)
{
    int notAConnection = 0;
    // The second handle points at real memory that holds no connection, so a test for null alone
    // is not enough: the library has to know which handles are its own.
    const ConnectionHandle bogus[] = { nullptr, reinterpret_cast<ConnectionHandle>(&notAConnection) };
    const uint8_t byte = 'x';
    for (ConnectionHandle h : bogus) {
        // Once per handle is enough, since the three calls below leave three different texts and
        // none can pass for another.
        clearLastError();
        EXPECT_EQ(pumpConnection(h), ErrorOperationFailed);
        EXPECT_EQ(narrow(getLastError()), kPumpText);
        EXPECT_EQ(writeToConnection(h, &byte, 1), ErrorOperationFailed);
        EXPECT_EQ(narrow(getLastError()), kWriteText);
        EXPECT_EQ(setConnectionWriteTimeout(h, 10), ErrorOperationFailed);
        EXPECT_EQ(narrow(getLastError()), kTimeoutText);
    }

    // A handle whose deleted event has passed is dead too.
    ConnectionHandle c = connect(u"tcp:127.0.0.1:" + widen(std::to_string(refusedPort())), u"direct");
    ASSERT_NE(c, nullptr);
    // The refused connect brings this handle to its deleted event without a peer. From then on all
    // three calls must treat it like a pointer that was never a connection.
    ASSERT_TRUE(pumpUntilEvent(c, EventDeleted));
    EXPECT_EQ(pumpConnection(c), ErrorOperationFailed);
    EXPECT_EQ(writeToConnection(c, &byte, 1), ErrorOperationFailed);
    EXPECT_EQ(setConnectionWriteTimeout(c, 10), ErrorOperationFailed);
}

TEST_F(Exports, BadByteArgumentsAreRefusedWithoutTouchingMemory)
{
    LoopbackPeer peer;
    // The peer does not accept here; the handle is live from its creation, and the argument checks
    // need no more.
    ConnectionHandle c = connect(peer.tcpSpec(), u"direct");
    ASSERT_NE(c, nullptr);
    const uint8_t byte = 'x';
    // A null pointer is refused because the length says there are 5 bytes to read. With length 0
    // the same pointer is accepted further down.
    EXPECT_EQ(writeToConnection(c, nullptr, 5), ErrorOperationFailed);
    EXPECT_EQ(narrow(getLastError()), kWriteText);
    clearLastError();
    // The pointer is good this time and the length is not: -1 must be refused, not turned into a
    // huge unsigned size.
    EXPECT_EQ(writeToConnection(c, &byte, -1), ErrorOperationFailed);
    EXPECT_EQ(narrow(getLastError()), kWriteText);
    clearLastError();
    // An empty write is no failure, and a success leaves the last error alone.
    EXPECT_EQ(writeToConnection(c, nullptr, 0), 1u);
    EXPECT_EQ(narrow(getLastError()), "");
    // 600000 ms are ten minutes, so the timeout cannot fall due during the test.
    EXPECT_EQ(setConnectionWriteTimeout(c, 600000), 1u);
    // Fails on purpose to leave a text behind. The successful pump after it must neither clear nor
    // replace that text.
    EXPECT_EQ(pumpConnection(nullptr), ErrorOperationFailed);
    EXPECT_EQ(pumpConnection(c), 1u);
    EXPECT_EQ(narrow(getLastError()), kPumpText);
}

TEST_F(Exports, LineFramingRefusesToWrapALineBreak)
{
    LoopbackPeer peer;
    ConnectionHandle c = connect(peer.tcpSpec(), u"line:UNIX");
    ASSERT_NE(c, nullptr);
    // The break inside the text is the same byte that ends a line in the UNIX framing, so the
    // other side would read one write as two lines, "two" and "lines".
    const std::string bad = "two\nlines";
    EXPECT_EQ(writeToConnection(c, reinterpret_cast<const uint8_t*>(bad.data()), static_cast<int32_t>(bad.size())),
              ErrorOperationFailed);
    // The refusal carries the general text of a failed write and does not name the line break.
    EXPECT_EQ(narrow(getLastError()), kWriteText);
}

} // namespace
