/*
 * Checks how a Message is turned into bytes and read back, and the rules for its flags, tracking,
 * attribute sharing and equality. The bytes hold the body and five strings, each after a 32-bit
 * byte length, then the three flags at two bits each, padded to a full 8-byte group. A message
 * with a tracking ID posts a trace entry when its state changes or it is copied; the fixture's
 * collector gathers these, so tests can compare both the entries and their absence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MessagingSandbox.h"
#include "support/ThrownMessage.h"
#include "wirelace/core/ByteArray.h"
#include "wirelace/core/FakeClock.h"
#include "wirelace/core/FatalError.h"
#include "wirelace/core/TextConversion.h"
#include "wirelace/messaging/FSSerializationException.h"
#include "wirelace/messaging/Message.h"

using namespace wirelace;
using testsupport::thrownMessage;

namespace {

// Gives exactly these bytes; a ByteArray made from text would hold two for each character.
ByteArray bytesOf(const std::vector<uint8_t>& bytes)
{
    return ByteArray(bytes.data(), static_cast<int32_t>(bytes.size()), true);
}

// Tracing posts to "logCentral", where the collector reads it.
class MessageTest : public ::testing::Test {
protected:
    testsupport::FakeClock clock;
    testsupport::MessagingSandbox sandbox;
    testsupport::LogCollector log;
};

TEST_F(MessageTest, SerializedFormsFieldByField)
{
    // An empty body and five empty strings, trusted only: six zero lengths, then the flags
    // 00 01 00 and two zero bits, padded to the end of the 8-byte group.
    const Message empty(ByteArray(0), u"", u"", u"");
    EXPECT_EQ(empty.toByteArray().toHexString(),
              u"000000000000000000000000000000000000000000000000"
              u"10"
              u"00000000000000");

    // The recipient comes before the sender.
    const Message addressed(bytesOf({ 0x41, 0x42 }), u"r", u"s", u"");
    // Six lengths take 24 bytes, and the body, recipient and sender take 2 each, which makes 30.
    // The flags are byte 31, so a single byte of padding completes the fourth group. The zero
    // length after the body is an empty string that comes before the recipient.
    EXPECT_EQ(addressed.toByteArray().toHexString(),
              u"00000002"
              u"4142"
              u"00000000"
              u"00000002"
              u"7200"
              u"00000002"
              u"7300"
              u"00000000"
              u"00000000"
              u"10"
              u"00");

    Message flagged(ByteArray(0), u"", u"", u"");
    flagged.setAdmin();
    flagged.clearTrusted();
    flagged.setReturnedMail(true);
    // The six zero lengths fill 24 bytes, or 48 hex digits, so the flags start at digit 48. Trust
    // is the middle pair of bits, here 00.
    EXPECT_EQ(flagged.toByteArray().toHexString().substr(48, 2), u"44"); // 01 00 01 and two zero bits
}

TEST_F(MessageTest, EveryFieldRoundTrips)
{
    Message original(bytesOf({ 0, 1, 2, 0xFF }), u"to", u"from", u"back");
    original.setNote(u"n\u00e9");
    original.setTrackingID(u"t1");
    original.setAdmin();
    original.clearTrusted();
    original.setReturnedMail(true);

    const std::unique_ptr<Message> read = Message::fromByteArray(original.toByteArray());
    // equals ignores the note, the tracking ID, trust and the returned flag, so these are checked
    // one by one below.
    EXPECT_TRUE(read->equals(original));
    EXPECT_EQ(read->getNote(), u"n\u00e9");
    EXPECT_EQ(read->getTrackingID(), u"t1");
    EXPECT_EQ(read->getReturnAddress(), u"back");
    // Returned mail is routed to its return address, so this is "back" and not the recipient "to".
    EXPECT_EQ(read->getRoutingAddress(), u"back");
    EXPECT_TRUE(read->isAdminMessage());
    EXPECT_FALSE(read->isTrusted());
    EXPECT_TRUE(read->isReturnedMail());
}

TEST_F(MessageTest, ShortOrEmptyBytes)
{
    // Nothing at all reads as endless zeros: an empty message with every flag false.
    const ByteArray nothing(0);
    const std::unique_ptr<Message> empty = Message::fromByteArray(nothing);
    EXPECT_EQ(empty->getBody().length(), 0);
    EXPECT_EQ(empty->getSender(), u"");
    EXPECT_FALSE(empty->isTrusted());
    EXPECT_FALSE(empty->isAdminMessage());
    EXPECT_FALSE(empty->isReturnedMail());

    const ByteArray whole = Message(bytesOf({ 1, 2, 3 }), u"r", u"s", u"").toByteArray();
    // Twelve bytes hold the body with its length (7), the length of an empty string (4) and one
    // byte of the recipient's length. Input that breaks off like this is an error, unlike input
    // with no bytes at all.
    const ByteArray cut(whole, 0, 12);
    EXPECT_EQ(thrownMessage<FSSerializationException>([&] { Message::fromByteArray(cut); }),
              u"attempt to read more bytes than available");
    // A body length far beyond the bytes is refused before anything is allocated.
    const ByteArray huge = bytesOf({ 0x7F, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0 });
    // Only the type of the exception matters here; the text compared is what the helper gives when
    // nothing was thrown.
    EXPECT_NE(thrownMessage<FSSerializationException>([&] { Message::fromByteArray(huge); }), u"<nothing thrown>");
}

TEST_F(MessageTest, NewMessagesAreTrustedUntrackedAndSilent)
{
    Message message(ByteArray(0), u"r", u"s", u"");
    const Message copy(message);
    EXPECT_TRUE(message.isTrusted());
    EXPECT_FALSE(message.isAdminMessage());
    EXPECT_FALSE(message.isReturnedMail());
    EXPECT_FALSE(message.isTracked());
    // An empty ID does not start tracking, so neither this call nor setAdmin posts an entry.
    message.setTrackingID(u"");
    message.setAdmin();
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(MessageTest, TrackedMessagesTraceEveryChangeOfState)
{
    Message message(ByteArray(0), u"r", u"s", u"");
    // Comes first, since only a tracked message traces. The call itself is already traced with the
    // new ID, which makes it the first of the six entries.
    message.setTrackingID(u"x");
    message.clearTrusted();
    message.setAdmin();
    message.clearAdmin();
    // The copy is never read: making it posts the "clone ctor" entry.
    const Message copy(message);
    message.trace(u"here", u"with a text");

    ASSERT_EQ(log.entries.size(), 6u);
    const char16_t* locations[] = { u"Message::setTrackingID",
                                    u"Message::clearTrusted()",
                                    u"Message::setAdmin()",
                                    u"Message::clearAdmin()",
                                    u"clone ctor",
                                    u"here" };
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(log.entries[i][u"codeLocation"], locations[i]);
        EXPECT_EQ(log.entries[i][u"flags"], u"4");
    }
    EXPECT_EQ(log.entries[0][u"entryText"], u"tracking ID [x]");
    EXPECT_EQ(log.entries[5][u"entryText"], u"tracking ID [x] with a text");
}

TEST_F(MessageTest, UseAttributesFillsOnlyWhatIsMissing)
{
    Message other(ByteArray(0), u"", u"them", u"their box");
    other.setTrackingID(u"t");
    other.setAdmin();
    other.clearTrusted();

    Message own(ByteArray(0), u"r", u"me", u"");
    // The sender "me" stays, while the empty return address and the missing tracking ID are filled
    // in. The flags are carried over too: own was trusted and not admin, and ends up untrusted and
    // admin.
    own.useAttributes(other);
    EXPECT_EQ(own.getSender(), u"me");
    EXPECT_EQ(own.getReturnAddress(), u"their box");
    EXPECT_TRUE(own.isAdminMessage());
    EXPECT_FALSE(own.isTrusted());
    EXPECT_EQ(own.getTrackingID(), u"t");
    // Filtering by location leaves out the entries that the changes to other posted.
    EXPECT_EQ(log.textsAt(u"Message::useAttributes()"), std::vector<std::u16string> { u"tracking ID [t]" });
}

TEST_F(MessageTest, EqualityLooksAtAdminBodyAndAddressesOnly)
{
    const Message base(bytesOf({ 1 }), u"r", u"s", u"b");
    Message same(bytesOf({ 1 }), u"r", u"s", u"b");
    same.setNote(u"note");
    same.setTrackingID(u"t");
    same.clearTrusted();
    same.setReturnedMail(true);
    EXPECT_TRUE(base.equals(same));

    Message admin(bytesOf({ 1 }), u"r", u"s", u"b");
    admin.setAdmin();
    // Each of these differs from base in one respect: body content, body length, recipient,
    // sender, return address or the admin flag.
    const Message others[] = { Message(bytesOf({ 2 }), u"r", u"s", u"b"), Message(bytesOf({ 1, 1 }), u"r", u"s", u"b"),
                               Message(bytesOf({ 1 }), u"x", u"s", u"b"), Message(bytesOf({ 1 }), u"r", u"x", u"b"),
                               Message(bytesOf({ 1 }), u"r", u"s", u"x"), admin };
    for (const Message& other : others)
        EXPECT_FALSE(base.equals(other)) << utf16ToUtf8(other.getRoutingAddress());
}

TEST_F(MessageTest, AdminMessagesHaveNoRecipientToRead)
{
    Message command(ByteArray(0), u"watch", u"", u"");
    command.setAdmin();
    // The thrown text is the condition that failed. Code that may meet admin mail has to ask for
    // the routing address, which works for both kinds.
    EXPECT_EQ(thrownMessage<FatalError>([&] { command.getRecipient(); }), u"!mAdminMessage");
    EXPECT_EQ(command.getRoutingAddress(), u"watch");
}

} // namespace
