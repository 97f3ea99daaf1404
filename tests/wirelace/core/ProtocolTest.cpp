// The four framings: specifications, exact frames, unwrapping and bad frames.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/ThrownMessage.h"
#include "wirelace/core/ByteArray.h"
#include "wirelace/core/InternalException.h"
#include "wirelace/core/PacketBuffer.h"
#include "wirelace/core/Protocol.h"

using namespace wirelace;
using testsupport::thrownMessage;

namespace {

// Decodes two hex digits at a time into raw bytes, so frames can be spelled as readable constants.
// The loop condition i + 1 < size drops an unpaired last digit, and std::stoi throws on text that
// starts with no hex digit.
std::string hex(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16)));
    return out;
}

// A view of the string's own storage, not a copy: the pointer holds only while the string lives
// unmodified. A temporary argument therefore lasts just to the end of the calling statement.
const uint8_t* bytes(const std::string& s)
{
    return reinterpret_cast<const uint8_t*>(s.data());
}

// Builds a fresh protocol for each call, so no state passes from one frame to the next, and copies
// the bytes out before the local buffer goes away. Exceptions from createProtocol or wrapRaw pass
// straight through, which the tests of refused input depend on.
std::string wrapped(const std::u16string& spec, const std::string& message)
{
    PacketBuffer out;
    createProtocol(spec)->wrapRaw(bytes(message), static_cast<int32_t>(message.size()), out);
    return std::string(reinterpret_cast<const char*>(out.data()), static_cast<size_t>(out.size()));
}

// The three outcomes are kept apart: a null result means more bytes are needed, a result with a
// null payload is a heartbeat, and a result with a payload is a message. The buffer dies on
// return, so what was consumed is known only from the result, and callers cut their own input to
// go on.
std::unique_ptr<UnwrapResult> unwrapped(Protocol& protocol, const std::string& input)
{
    PacketBuffer buffer;
    buffer.appendRaw(bytes(input), static_cast<int32_t>(input.size()));
    return protocol.unwrap(buffer);
}

// Needs a non-null payload, hence the ASSERT_TRUE on result and payload before each use. The
// explicit length keeps zero bytes that a C string would end at.
std::string payloadOf(const UnwrapResult& result)
{
    return std::string(reinterpret_cast<const char*>(result.payload->getData()),
                       static_cast<size_t>(result.payload->length()));
}

// A whole packet frame around "abc": marker feedbeef, length 00000003, its two's complement
// fffffffd, the payload 616263, footer deadface and a 20-byte digest. That is 12 + 3 + 4 + 20 = 39
// bytes; later tests cut and damage it by these offsets.
const std::string kAbcSha = hex("feedbeef00000003fffffffd616263deadfacefecde8be876d2b517ef13eefe7cd9d27589dfbed");
// The command marker followed by two zero words: 12 bytes, the size of a packet header, with no
// footer or digest.
const std::string kHeartbeat = hex("feedc0de0000000000000000");

// A specification is a name with an optional colon and parameter, matched case-sensitively:
// line:UNIX is accepted and line:unix is not. A blank parameter counts as none, which suits
// direct, while line has no default and fails without one.
TEST(Protocol, SpecificationsAndTheirFailureTexts)
{
    struct Case {
        std::u16string spec;
        std::u16string name; // empty: construction fails with text
        std::u16string text;
    } cases[] = {
        { u"direct", u"direct", u"" },
        { u"direct:", u"direct", u"" },
        { u"direct:x", u"", u"parameter was not blank" },
        { u"line:NETASCII", u"line", u"" },
        { u"line:UNIX", u"line", u"" },
        { u"line", u"", u"LineProtocol did not recognize parameter: " },
        { u"line:unix", u"", u"LineProtocol did not recognize parameter: unix" },
        { u"unreliable", u"unreliable", u"" },
        { u"unreliable:MD5", u"", u"paramaters not valid for UnreliableProtocol" },
        { u"packet", u"packet", u"" },
        { u"packet:SHA256", u"packet", u"" },
        { u"packet:RIPEMD160", u"packet", u"" },
        { u"packet:md5", u"", u"specified digestMethodString was not a valid MessageDigest function" },
        { u"Packet", u"", u"unrecognized protocol specification: Packet" },
        { u"", u"", u"unrecognized protocol specification: " },
    };
    for (const Case& c : cases) {
        // Narrowing each UTF-16 unit to a char loses nothing here because the specifications are
        // plain ASCII.
        SCOPED_TRACE(std::string(c.spec.begin(), c.spec.end()));
        // The empty name selects the failure branch, so a row fills in either name or text. The
        // rejected specification appears in some of the texts, which are compared in full.
        if (c.name.empty()) {
            EXPECT_EQ(thrownMessage<InvalidProtocolSpecificationException>([&] { createProtocol(c.spec); }), c.text);
        } else {
            std::u16string name;
            createProtocol(c.spec)->getName(name);
            EXPECT_EQ(name, c.name);
        }
    }
}

// A null heartbeat tells the caller that the framing has no such packet. Only packet supplies one.
TEST(Protocol, PropertiesOfEachFraming)
{
    EXPECT_TRUE(createProtocol(u"direct")->acceptsBinaryData());
    EXPECT_FALSE(createProtocol(u"line:UNIX")->acceptsBinaryData());
    EXPECT_EQ(createProtocol(u"direct")->getHeartbeatPacket(), nullptr);
    EXPECT_EQ(createProtocol(u"line:UNIX")->getHeartbeatPacket(), nullptr);
    EXPECT_EQ(createProtocol(u"unreliable")->getHeartbeatPacket(), nullptr);
    // Held in a variable, unlike the temporaries above, because the raw heartbeat pointer is read
    // in later statements.
    auto packet = createProtocol(u"packet");
    const ByteArray* heartbeat = packet->getHeartbeatPacket();
    ASSERT_NE(heartbeat, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(heartbeat->getData()), 12), kHeartbeat);
}

// With an empty payload only the overhead is left. For packet it is a 12-byte header, a 4-byte
// footer and the digest: 16 + 20 = 36 with the default or RIPEMD160, 16 + 16 = 32 with MD5, 16 +
// 32 = 48 with SHA256 and 16 + 4 = 20 with CRC32.
TEST(Protocol, FrameSizesFollowTheDigest)
{
    struct Case {
        std::u16string spec;
        size_t emptyFrame;
    } cases[] = { { u"packet", 36 },           { u"packet:MD5", 32 },   { u"packet:SHA256", 48 },
                  { u"packet:RIPEMD160", 36 }, { u"packet:CRC32", 20 }, { u"unreliable", 18 } };
    for (const Case& c : cases)
        EXPECT_EQ(wrapped(c.spec, "").size(), c.emptyFrame);
    // Checks the bytes as well as the sizes: a packet without a parameter must produce the same
    // frame as the constant.
    EXPECT_EQ(wrapped(u"packet", "abc"), kAbcSha);
    EXPECT_EQ(wrapped(u"line:NETASCII", "ab"), "ab\r\n");
    EXPECT_EQ(wrapped(u"line:UNIX", "ab"), "ab\n");
}

// The limit comes from a 4096-byte frame less 18 bytes of overhead: 4096 - 18 = 4078. One byte
// more is refused while wrapping, before anything could be sent.
TEST(Protocol, UnreliableCarriesAtMost4078Bytes)
{
    const std::string largest(4078, 'u');
    const std::string frame = wrapped(u"unreliable", largest);
    ASSERT_EQ(frame.size(), 4096u);
    // The first two bytes hold the length of the whole frame, overhead included, high byte first:
    // 4096 is 0x1000, so 10 then 00.
    EXPECT_EQ(static_cast<uint8_t>(frame[0]), 0x10);
    EXPECT_EQ(static_cast<uint8_t>(frame[1]), 0x00);
    auto protocol = createProtocol(u"unreliable");
    auto result = unwrapped(*protocol, frame);
    ASSERT_TRUE(result && result->payload);
    EXPECT_EQ(payloadOf(*result), largest);
    EXPECT_EQ(thrownMessage<InvalidProtocolDataException>([] { wrapped(u"unreliable", std::string(4079, 'u')); }),
              u"data length exceeds maximum capcity");
}

// NETASCII ends a line only at CR LF, UNIX at LF alone. The terminator counts as consumed but is
// not part of the payload.
TEST(Protocol, LineUnwrapping)
{
    auto netascii = createProtocol(u"line:NETASCII");
    // A CR at the end of the buffer may be the first half of a terminator, so the line is still
    // open and the result is null.
    EXPECT_EQ(unwrapped(*netascii, "ab\r"), nullptr);
    EXPECT_EQ(unwrapped(*netascii, "a"), nullptr);
    auto line = unwrapped(*netascii, "ab\r\ncd");
    ASSERT_TRUE(line && line->payload);
    EXPECT_EQ(payloadOf(*line), "ab");
    // Four bytes, "ab" and its CR LF. The "cd" behind them belongs to the next line and must stay
    // with the caller.
    EXPECT_EQ(line->consumed, 4);
    // An empty line is a real message with a payload of length 0, which a caller must not mistake
    // for the null result of an unfinished line.
    auto empty = unwrapped(*netascii, "\r\n");
    ASSERT_TRUE(empty && empty->payload);
    EXPECT_EQ(empty->payload->length(), 0);
    // A CR without an LF after it is data, so the scan has to go on past it to the real
    // terminator.
    auto lone = unwrapped(*netascii, "a\rb\r\n");
    ASSERT_TRUE(lone && lone->payload);
    EXPECT_EQ(payloadOf(*lone), "a\rb");
    auto unix = createProtocol(u"line:UNIX");
    // In UNIX framing the CR before the LF is ordinary data and reaches the receiver.
    auto kept = unwrapped(*unix, "x\r\n");
    ASSERT_TRUE(kept && kept->payload);
    EXPECT_EQ(payloadOf(*kept), "x\r");
    // Wrapping is stricter than unwrapping: either character is refused in both variants, even the
    // CR that a UNIX reader would pass on as data.
    EXPECT_EQ(thrownMessage<InvalidProtocolDataException>([] { wrapped(u"line:NETASCII", "a\nb"); }),
              u"input data contained [CR/LF] in LineProtocol::wrap()");
    EXPECT_EQ(thrownMessage<InvalidProtocolDataException>([] { wrapped(u"line:UNIX", "a\rb"); }),
              u"input data contained [CR/LF] in LineProtocol::wrap()");
}

// A long line arriving in pieces should not be searched again from its start each time. The resume
// position is carried from call to call, and the answer must be the one a single full scan would
// give.
TEST(Protocol, LineScanResumesWhereItStoppedWithTheSameResult)
{
    auto netascii = createProtocol(u"line:NETASCII");
    const std::string text = "abcdef\r\nrest";
    int32_t resume = 0;
    // Growing prefixes of one buffer, as a connection sees them.
    for (size_t n = 1; n < 8; ++n) {
        // The last prefix, n = 7, ends on the CR. If the scan resumed beyond it, the LF arriving
        // next would no longer be seen as part of a CR LF pair.
        FrameScan frame = netascii->scan(bytes(text), static_cast<int32_t>(n), resume);
        EXPECT_EQ(frame.kind, FrameScan::incomplete) << n;
    }
    FrameScan frame = netascii->scan(bytes(text), 8, resume);
    EXPECT_EQ(frame.kind, FrameScan::message);
    // Both lengths are measured from the start of the frame, not from the resume position: six
    // letters, then eight bytes with the terminator.
    EXPECT_EQ(frame.payloadLength, 6);
    EXPECT_EQ(frame.consumed, 8);
}

// scanFrames must report what repeated calls of scan report, however little room it gets. The
// frames found singly serve as the expected answer, so the two methods check each other without a
// hand-written list.
TEST(Protocol, ManyFramesAtOnceAreTheFramesFoundOneByOne)
{
    // Mixes an empty line, lone CRs, a lone LF and an unfinished end, so that NETASCII and UNIX
    // cut the same bytes at different places.
    const std::string text = "a\r\n\r\nb\rc\r\n\n\rd\r\nincomplete\r";
    for (const std::u16string spec : { u"line:NETASCII", u"line:UNIX", u"direct", u"packet" }) {
        auto protocol = createProtocol(spec);
        // For packet the input is a message, a heartbeat and the first 20 bytes of another
        // message. The complete frames cover 39 + 12 = 51 bytes and the 20 must be left over.
        const std::string input = spec == u"packet" ? kAbcSha + kHeartbeat + kAbcSha.substr(0, 20) : text;
        const auto length = static_cast<int32_t>(input.size());
        // One by one, as scan finds them.
        std::vector<std::pair<int32_t, int32_t>> single;
        int32_t at = 0;
        int32_t resume = 0;
        // Stops at the first incomplete frame, which an empty remainder must also yield or direct
        // would never end. Nothing here resets resume, so scan itself has to leave it fit for the
        // next frame once it has found one.
        for (FrameScan f; (f = protocol->scan(bytes(input) + at, length - at, resume)).kind != FrameScan::incomplete;) {
            single.emplace_back(at + f.payloadOffset, f.payloadLength);
            at += f.consumed;
        }
        // Small rooms force several calls and so test going on between batches; 32 is the size of
        // the frames array and the most that may be passed.
        for (int32_t room : { 1, 2, 3, 32 }) {
            SCOPED_TRACE(std::string(spec.begin(), spec.end()) + " room " + std::to_string(room));
            std::vector<std::pair<int32_t, int32_t>> batched;
            int32_t offset = 0;
            int32_t resumeAt = 0;
            FrameScan frames[32];
            for (int32_t found;
                 (found = protocol->scanFrames(bytes(input) + offset, length - offset, resumeAt, frames, room)) > 0;) {
                ASSERT_LE(found, room);
                // Each payloadOffset counts from the start of its own frame, so offset has to move
                // on after every entry, not once per batch. In the packet input the first frame
                // takes it from 0 to 39 and the heartbeat from 39 to 51.
                for (int32_t k = 0; k < found; ++k) {
                    batched.emplace_back(offset + frames[k].payloadOffset, frames[k].payloadLength);
                    offset += frames[k].consumed;
                }
            }
            EXPECT_EQ(batched, single);
            EXPECT_EQ(offset, at) << "the incomplete tail is left";
        }
    }
}

// Direct has no delimiter: whatever is buffered becomes one message, and only an empty buffer
// gives null. The input needs its explicit length of 3, since the string would otherwise end at
// the zero byte.
TEST(Protocol, DirectTakesEverythingBuffered)
{
    auto direct = createProtocol(u"direct");
    EXPECT_EQ(unwrapped(*direct, ""), nullptr);
    auto all = unwrapped(*direct, std::string("a\0\n", 3));
    ASSERT_TRUE(all && all->payload);
    EXPECT_EQ(all->consumed, 3);
    EXPECT_EQ(payloadOf(*all), std::string("a\0\n", 3));
}

TEST(Protocol, PacketUnwrapping)
{
    auto packet = createProtocol(u"packet");
    const std::string stream = kHeartbeat + kAbcSha + "tail";
    auto beat = unwrapped(*packet, stream);
    ASSERT_NE(beat, nullptr);
    // The heartbeat yields a result without a payload, yet its 12 bytes count as consumed and must
    // be skipped to reach the message behind it.
    EXPECT_EQ(beat->payload, nullptr);
    EXPECT_EQ(beat->consumed, 12);
    auto frame = unwrapped(*packet, stream.substr(12));
    ASSERT_TRUE(frame && frame->payload);
    EXPECT_EQ(payloadOf(*frame), "abc");
    EXPECT_EQ(frame->consumed, static_cast<int32_t>(kAbcSha.size()));
    // Every cut from 0 to 38 bytes, whether in header, payload, footer or digest, means waiting
    // and never an error. A connection may deliver a frame split at any of these points.
    for (size_t n = 0; n < kAbcSha.size(); ++n)
        EXPECT_EQ(unwrapped(*packet, kAbcSha.substr(0, n)), nullptr) << n;
    // The same bytes as a ByteArray behave the same.
    ByteArray array(bytes(kAbcSha), static_cast<int32_t>(kAbcSha.size()), false);
    auto same = packet->unwrapArray(array);
    ASSERT_TRUE(same && same->payload);
    EXPECT_EQ(payloadOf(*same), "abc");
}

TEST(Protocol, PacketLengthsThatCanNeverBeAFrameAreBadDataAtOnce)
{
    // A frame's length must fit in 32 signed bits with its overhead (36 bytes with SHA, 32
    // with MD5): the largest announced length waits for its bytes, one more is bad data.
    struct Case {
        std::u16string spec;
        const char* header;
        const char16_t* text; // null: waits for more bytes
    };
    // The last two words of each header add up to zero in 32 bits, as 7fffffdb + 80000025 does, so
    // the corrupted-length check passes and the range alone decides. With 36 bytes of overhead the
    // largest length is 7fffffff - 24 hex = 7fffffdb; with 32 it is 7fffffdf.
    const Case cases[] = {
        { u"packet", "feedbeef7fffffdb80000025", nullptr },
        { u"packet", "feedbeef7fffffdc80000024", u"packet length exceeds the largest frame" },
        { u"packet", "feedbeef7ffffff080000010", u"packet length exceeds the largest frame" },
        { u"packet", "feedbeef7fffffff80000001", u"packet length exceeds the largest frame" },
        { u"packet:MD5", "feedbeef7fffffdf80000021", nullptr },
        { u"packet:MD5", "feedbeef7fffffe080000020", u"packet length exceeds the largest frame" },
        { u"packet", "feedbeefffffffff00000001", u"negative packet length" },
        { u"packet", "feedbeef8000000080000000", u"negative packet length" },
        { u"packet", "feedbeeffffffff000000010", u"negative packet length" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        auto packet = createProtocol(c.spec);
        // The filler goes well past the header, so a verdict cannot be put down to missing header
        // bytes. It is still far short of the 2147483611 bytes that the first row announces, which
        // therefore waits.
        const std::string input = hex(c.header) + std::string(64, 'x');
        if (c.text == nullptr)
            EXPECT_EQ(unwrapped(*packet, input), nullptr);
        else
            EXPECT_EQ(thrownMessage<InvalidProtocolDataException>([&] { unwrapped(*packet, input); }), c.text);
    }
}

// Each input is damaged in one place, so that the check named by its text is the one that fails.
// The headers alone are 12 bytes, which shows that their faults are reported without waiting for a
// payload.
TEST(Protocol, BadFrameTexts)
{
    std::string footer = kAbcSha;
    // The footer starts at 12 + 3 = 15, so index 16 is its second byte, ad.
    footer[16] = 0;
    std::string digest = kAbcSha;
    // Flips one bit in the last digest byte; header, payload and footer stay intact, and only the
    // comparison of digests can fail.
    digest.back() ^= 0x80;
    const std::string unreliable = wrapped(u"unreliable", "abc");
    std::string sum = unreliable;
    // Index 2 is just behind the two-byte length, so the length stays right and the checksum
    // comparison is what fails.
    sum[2] ^= 1;
    struct Case {
        std::u16string spec;
        std::string input;
        std::u16string text;
    } cases[] = {
        { u"packet", hex("feedc0de0000000000000001"), u"unknown command packet type" },
        { u"packet", hex("feedc0de0000000100000000"), u"unknown command packet type" },
        { u"packet", hex("000000000000000000000000"), u"header problem" },
        { u"packet", hex("feedbeef0000000300000003"), u"corrupted length" },
        { u"packet", footer, u"footer problem" },
        { u"packet", digest, u"digests do not match" },
        { u"unreliable", "", u"packet was too short to unwrap" },
        { u"unreliable", unreliable.substr(0, 17), u"packet was too short to unwrap" },
        { u"unreliable", unreliable + unreliable, u"packet has invalid length" },
        { u"unreliable", sum, u"checksum does not match data" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        auto protocol = createProtocol(c.spec);
        EXPECT_EQ(thrownMessage<InvalidProtocolDataException>([&] { unwrapped(*protocol, c.input); }), c.text);
    }
}

// One protocol object serves many frames, so no digest state may leak from one into the next. The
// same message wrapped twice must give the same bytes.
TEST(Protocol, FramesAreIndependentOfEachOther)
{
    auto packet = createProtocol(u"packet:MD5");
    PacketBuffer out;
    packet->wrapRaw(bytes(std::string("one")), 3, out);
    const std::string first(reinterpret_cast<const char*>(out.data()), static_cast<size_t>(out.size()));
    // Empties the buffer; otherwise the second frame would follow the first and the comparison
    // would see both.
    out.reset();
    packet->wrapRaw(bytes(std::string("one")), 3, out);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.data()), static_cast<size_t>(out.size())), first);
    auto reader = createProtocol(u"unreliable");
    // Reading is repeated on one object too: a checksum left over from the first round would make
    // the second fail.
    for (int i = 0; i < 3; ++i) {
        auto result = unwrapped(*reader, wrapped(u"unreliable", "again"));
        ASSERT_TRUE(result && result->payload);
        EXPECT_EQ(payloadOf(*result), "again");
    }
}

} // namespace
