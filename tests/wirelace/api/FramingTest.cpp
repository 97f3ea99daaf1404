// Each framing on the wire: the exact bytes a message becomes, the messages a peer's bytes
// become, heartbeats swallowed, and bad frames closing the connection with their texts.
#include <gtest/gtest.h>

#include "LoopbackPeer.h"

using namespace wltest;

namespace {

// "abc" framed by the packet framing with each digest, and an empty packet with SHA-1.
const std::string kPacketAbcSha =
    hexToBytes("feedbeef00000003fffffffd616263deadfacefecde8be876d2b517ef13eefe7cd9d27589dfbed");
// The layout is feedbeef, the length 3, a check word that brings the length to zero in 32 bits (3
// + fffffffd), the payload, deadface, then the digest. With MD5 that makes 12 + 3 + 4 + 16 = 35
// bytes.
const std::string kPacketAbcMd5 = hexToBytes("feedbeef00000003fffffffd616263deadface5939623885ec18e722f9b7f8ccd3fede");
const std::string kPacketAbcCrc32 = hexToBytes("feedbeef00000003fffffffd616263deadface0f41a5ad");
const std::string kPacketEmptySha =
    hexToBytes("feedbeef0000000000000000deadfacefbb8ddacc2c61860a6d5bd95e22c18d7c0f4a82a");
// As long as a packet header, but with its own first word and two zero words after it. The bad
// frame cases show that a 1 in the second word is refused.
const std::string kHeartbeat = hexToBytes("feedc0de0000000000000000");
// "abc" as an unreliable datagram: total length 21, payload, MD5 of both.
const std::string kUnreliableAbc = hexToBytes("00156162637d063d0f2c004ab759b6cfe7f9861c7c");

class Framing : public ::testing::Test {
protected:
    // The recorder lives as long as the process, so events left by an earlier test could otherwise
    // satisfy the waits of this one.
    void SetUp() override { Recorder::get().reset(); }
    Recorder& rec() { return Recorder::get(); }

    // Connecting before accepting works because the listening socket queues the connection. The
    // checks are EXPECT, since ASSERT cannot be used in a function that returns a value.
    ConnectionHandle open(const std::u16string& protocol)
    {
        ConnectionHandle c = connect(peer.tcpSpec(), protocol);
        EXPECT_NE(c, nullptr) << narrow(getLastError());
        EXPECT_TRUE(peer.accept());
        EXPECT_TRUE(pumpUntilEvent(c, EventEstablished));
        return c;
    }
    // The size is passed along, so zero bytes inside a message count like any others. A failed
    // ASSERT leaves just this helper, not the calling test.
    void write(ConnectionHandle c, const std::string& bytes)
    {
        ASSERT_EQ(
            writeToConnection(c, reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size())),
            1u);
    }
    std::vector<std::string> messages(ConnectionHandle c)
    {
        std::vector<std::string> out;
        for (const Message& m : rec().messages)
            if (m.connection == c)
                out.push_back(m.bytes);
        return out;
    }

    LoopbackPeer peer;
};

TEST_F(Framing, OutgoingBytesOfEachFraming)
{
    // The first message contains a zero byte, so its strings state their length of 5; a plain
    // literal would end after the a. A packet protocol that names no digest must give the same
    // bytes as SHA1.
    struct Case {
        std::u16string protocol;
        std::string message;
        std::string wire;
    } cases[] = {
        { u"direct", std::string("a\0b\r\n", 5), std::string("a\0b\r\n", 5) },
        { u"direct:", "plain", "plain" },
        { u"line:NETASCII", "look", "look\r\n" },
        { u"line:UNIX", "look", "look\n" },
        { u"line:UNIX", "", "\n" },
        { u"packet", "abc", kPacketAbcSha },
        { u"packet:SHA1", "abc", kPacketAbcSha },
        { u"packet:MD5", "abc", kPacketAbcMd5 },
        { u"packet:CRC32", "abc", kPacketAbcCrc32 },
        { u"packet", "", kPacketEmptySha },
        { u"unreliable", "abc", kUnreliableAbc },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(narrow(k.protocol.c_str()));
        rec().reset();
        LoopbackPeer fresh;
        ConnectionHandle c = connect(fresh.tcpSpec(), k.protocol);
        ASSERT_NE(c, nullptr) << narrow(getLastError());
        ASSERT_TRUE(fresh.accept());
        ASSERT_TRUE(pumpUntilEvent(c, EventEstablished));
        write(c, k.message);
        // If bytes are missing, receive returns what it has after five seconds, so a short frame
        // shows as a mismatch and not as a hang.
        EXPECT_EQ(fresh.receive(k.wire.size()), k.wire);
    }
}

TEST_F(Framing, LinesAreCutAtTheirTerminatorAcrossReads)
{
    ConnectionHandle c = open(u"line:NETASCII");
    // Two whole lines and the start of a third: thr must be kept until its terminator arrives.
    peer.send("one\r\ntwo\r\nthr");
    ASSERT_TRUE(pumpUntil(c, [&] { return messages(c).size() == 2; }));
    peer.send("ee\r");
    // Here the terminator itself is split: this \n joins the \r sent before it and completes
    // three. The next \r\n is an empty line, and a lone \n is plain data, which leaves last\n as
    // the fifth message.
    peer.send("\n\r\nlast\n\r\n");
    ASSERT_TRUE(pumpUntil(c, [&] { return messages(c).size() == 5; }));
    EXPECT_EQ(messages(c), (std::vector<std::string> { "one", "two", "three", "", "last\n" }));
}

TEST_F(Framing, UnixLinesKeepACarriageReturn)
{
    ConnectionHandle c = open(u"line:UNIX");
    peer.send("dos\r\nunix\n");
    ASSERT_TRUE(pumpUntil(c, [&] { return messages(c).size() == 2; }));
    EXPECT_EQ(messages(c), (std::vector<std::string> { "dos\r", "unix" }));
}

TEST_F(Framing, PacketsAreReassembledAndHeartbeatsSwallowed)
{
    ConnectionHandle c = open(u"packet");
    // 12 + 39 + 12 + 36 = 99 bytes, from which just two messages may come, the second one empty.
    const std::string stream = kHeartbeat + kPacketAbcSha + kHeartbeat + kPacketEmptySha;
    // A byte at a time: every frame arrives split.
    for (char byte : stream) {
        peer.send(std::string(1, byte));
        // pumpConnection is called directly here, so the count that pumpUntil otherwise keeps is
        // raised by hand.
        ++rec().pumps;
        pumpConnection(c);
    }
    ASSERT_TRUE(pumpUntil(c, [&] { return messages(c).size() == 2; }));
    EXPECT_EQ(messages(c), (std::vector<std::string> { "abc", "" }));
    EXPECT_FALSE(rec().has(c, EventClosed));
}

TEST_F(Framing, BadFramesCloseTheConnectionWithTheirText)
{
    std::string footerBroken = kPacketAbcSha;
    // Offset 15 is the first footer byte, after 12 bytes of header and 3 of payload.
    footerBroken[15] = 'X';
    std::string digestBroken = kPacketAbcSha;
    // One flipped bit in the last digest byte leaves the header, length and footer intact, so the
    // digest comparison has to fail.
    digestBroken.back() ^= 1;
    std::string unreliableBroken = kUnreliableAbc;
    // Offset 3 is the b of the payload; the length still matches, so the checksum has to catch it.
    unreliableBroken[3] = 'X';
    // 3 + fffffffc gives ffffffff, not zero, hence the corrupted length. 80000000 twice does sum
    // to zero but is negative as a signed length. ffffffff with 00000010 sums to 15 and is still
    // reported as negative, so the sign takes precedence over the sum. The extra z makes 22 bytes
    // where the length says 21.
    struct Case {
        std::u16string protocol;
        std::string bytes;
        std::string text;
    } cases[] = {
        { u"packet", hexToBytes("feedbeee00000003fffffffd"), "header problem" },
        { u"packet", hexToBytes("feedbeef00000003fffffffc"), "corrupted length" },
        { u"packet", hexToBytes("feedc0de0000000100000000"), "unknown command packet type" },
        { u"packet", footerBroken, "footer problem" },
        { u"packet", digestBroken, "digests do not match" },
        { u"packet", hexToBytes("feedbeef8000000080000000"), "negative packet length" },
        { u"packet", hexToBytes("feedbeeffffffff000000010"), "negative packet length" },
        { u"unreliable", hexToBytes("0015616263"), "packet was too short to unwrap" },
        { u"unreliable", kUnreliableAbc + "z", "packet has invalid length" },
        { u"unreliable", unreliableBroken, "checksum does not match data" },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        rec().reset(); // a new connection may reuse the address of the last one
        LoopbackPeer fresh;
        ConnectionHandle c = connect(fresh.tcpSpec(), k.protocol);
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(fresh.accept());
        ASSERT_TRUE(pumpUntilEvent(c, EventEstablished));
        fresh.send(k.bytes);
        // Waiting for the deletion lets the closing finish; the closed event is then looked up
        // among those already recorded.
        ASSERT_TRUE(pumpUntilEvent(c, EventDeleted));
        ASSERT_NE(rec().find(c, EventClosed), nullptr);
        EXPECT_EQ(rec().find(c, EventClosed)->message, k.text);
        EXPECT_EQ(rec().messageCount(c), 0u);
    }
}

TEST_F(Framing, HugeAnnouncedPacketLengthWaitsWithoutCopying)
{
    ConnectionHandle c = open(u"packet");
    // The largest length a frame can have with SHA's 36 bytes of overhead: it waits.
    peer.send(hexToBytes("feedbeef7fffffdb80000025"));
    // 7fffffdb + 36 is exactly 7fffffff, the largest signed 32-bit value, so the frame is legal
    // but incomplete and each pump must still return 1.
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(pumpConnection(c), 1u);
    EXPECT_FALSE(rec().has(c, EventClosed));
    EXPECT_EQ(rec().messageCount(c), 0u);
}

TEST_F(Framing, PacketLengthPastTheLargestFrameClosesAtOnce)
{
    ConnectionHandle c = open(u"packet");
    // A length and check word that sum to zero in 32 bits, but no frame can be that long.
    peer.send(hexToBytes("feedbeef7ffffff080000010"));
    // 7ffffff0 + 36 goes past 7fffffff, so waiting for the rest of the frame would be pointless.
    EXPECT_TRUE(pumpUntilEvent(c, EventClosed));
    EXPECT_EQ(rec().messageCount(c), 0u);
}

} // namespace
