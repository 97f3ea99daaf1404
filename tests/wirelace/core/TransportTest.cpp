// The transport factory and the in-memory test transport.
#include <gtest/gtest.h>

#include "support/ThrownMessage.h"
#include "wirelace/core/ByteArray.h"
#include "wirelace/core/InternalException.h"
#include "wirelace/core/TCPTransport.h"
#include "wirelace/core/TestTransport.h"
#include "wirelace/core/UDPTransport.h"

using namespace wirelace;
using testsupport::thrownMessage;

namespace {

// The cases fix the least each scheme needs: host and port for tcp and tcpencrypt, a port for udp,
// nothing for test, which ignores extra fields. Schemes are case-sensitive, and a refused spec
// gives a null pointer, not an exception.
TEST(Transport, FactoryKnowsFourSchemesAndNeedsTheirFields)
{
    struct Case {
        std::u16string spec;
        const char16_t* type; // null: no transport
    } cases[] = {
        { u"tcp:127.0.0.1:80", u"tcp" },
        { u"tcpencrypt:127.0.0.1:80", u"tcp" },
        { u"udp:0", u"udp" },
        { u"test", u"test" },
        { u"test:ignored:fields", u"test" },
        { u"tcp:127.0.0.1", nullptr },
        { u"tcp", nullptr },
        { u"tcpencrypt:host", nullptr },
        { u"udp", nullptr },
        { u"TCP:127.0.0.1:80", nullptr },
        { u"", nullptr },
        { u"http:x:80", nullptr },
    };
    for (const Case& c : cases) {
        // Copying unit by unit is enough here because the specs are plain ASCII.
        SCOPED_TRACE(std::string(c.spec.begin(), c.spec.end()));
        std::unique_ptr<Transport> transport = createTransport(c.spec);
        if (c.type == nullptr) {
            EXPECT_EQ(transport, nullptr);
            continue;
        }
        ASSERT_NE(transport, nullptr);
        std::u16string type;
        transport->getTypeName(type);
        EXPECT_EQ(type, c.type);
    }
}

TEST(Transport, PortFieldsReadLikeTheStandardConversion)
{
    // Blanks and a sign are accepted, reading stops at the first non-digit, and the result is cut
    // to 16 bits without a range error: 65537 becomes 1 and -1 becomes 65535.
    struct Case {
        std::u16string field;
        uint16_t port;
    } cases[] = { { u"80", 80 }, { u"80x", 80 },  { u"  443", 443 }, { u"+21", 21 },  { u"", 0 },
                  { u"abc", 0 }, { u"65536", 0 }, { u"65537", 1 },   { u"-1", 65535 } };
    for (const Case& c : cases)
        EXPECT_EQ(parsePortField(c.field), c.port) << std::string(c.field.begin(), c.field.end());
}

TEST(Transport, RegisteredTransportIsHandedOutOnce)
{
    // Not deleted here: the factory hands this same object out in a unique_ptr, which then owns
    // it.
    auto* registered = new TestTransport();
    registerTransport(u"udp:7", registered);
    std::unique_ptr<Transport> first = createTransport(u"udp:7");
    EXPECT_EQ(first.get(), registered);
    // The registration is used up by the first call. Handing out the same pointer again would give
    // it two owners, so this call builds an ordinary udp transport.
    std::unique_ptr<Transport> second = createTransport(u"udp:7");
    std::u16string type;
    second->getTypeName(type);
    EXPECT_EQ(type, u"udp");
}

TEST(Transport, TestTransportCapturesQueuesAndDescribesItself)
{
    TestTransport transport;
    std::u16string description;
    transport.describe(description);
    EXPECT_EQ(description, u"2.3.4.5.1.6.7.8.0.9");
    const uint8_t six[6] = { 1, 2, 3, 4, 5, 6 };
    EXPECT_EQ(thrownMessage<AlreadyClosedException>([&] { transport.write(six, 6); }), u"simulated exception");
    transport.open();
    EXPECT_TRUE(transport.finishOpen());
    EXPECT_EQ(transport.write(six, 6), 0); // nowhere to put the bytes
    ByteArray capture(10);
    transport.setCaptureArray(&capture);
    EXPECT_EQ(transport.write(six, 6), 6);
    // The array holds 10 bytes and 6 are taken, so 6 more do not fit. The write is refused whole:
    // the captured length stays 6, not 10.
    EXPECT_THROW(transport.write(six, 6), ArrayBoundsExceededException);
    EXPECT_EQ(transport.getCapturedBytes()->length(), 6);

    // Null means that nothing has arrived; a close is told by an exception instead.
    EXPECT_EQ(transport.read(), nullptr);
    transport.queueIncoming(ByteArray(std::string("in")));
    // The close queues behind the bytes, so the reader gets "in" first and the lost connection on
    // the next read.
    transport.queuePeerClose();
    EXPECT_EQ(transport.read()->length(), 2);
    EXPECT_EQ(thrownMessage<ConnectionLostException>([&] { transport.read(); }), u"simulated exception");
}

TEST(Transport, TestTransportFaultsFireOnce)
{
    TestTransport transport;
    // Throwing clears the flag, so the same call succeeds when repeated. The plain open() below
    // relies on this, as a second exception would end the test.
    transport.mFailOpen = true;
    EXPECT_THROW(transport.open(), CanNotOpenException);
    transport.open();
    transport.mFailFinishOpen = true;
    EXPECT_THROW(transport.finishOpen(), CanNotOpenException);
    EXPECT_TRUE(transport.finishOpen());
    const uint8_t byte = 0;
    transport.mFailWriteLost = true;
    EXPECT_THROW(transport.write(&byte, 1), ConnectionLostException);
    transport.mFailReadCanNotOpen = true;
    EXPECT_THROW(transport.read(), CanNotOpenException);
    // After the simulated faults the transport still reads normally.
    EXPECT_EQ(transport.read(), nullptr);
}

TEST(Transport, UdpWritesNeedADestinationAndAnOpenSocket)
{
    // With port 0 the system picks a free port, so the test does not depend on a particular one.
    UDPTransport transport(0);
    transport.open();
    const uint8_t byte = 'u';
    EXPECT_EQ(thrownMessage<AlreadyClosedException>([&] { transport.write(&byte, 1); }),
              u"No remote address has been specified.");
    // An empty write succeeds even without a destination, since there is nothing to send.
    EXPECT_EQ(transport.write(&byte, 0), 0);
    std::u16string text;
    transport.getLocalAddress(text);
    EXPECT_EQ(text, u"localhost");
}

} // namespace
