/*
 * Converts messages to bytes and back, copies them, and reports changes of tracked ones. serialize
 * and the stream constructor mirror each other field by field, and toByteArray and fromByteArray
 * wrap them. The mutators defined here change the state first and then call trace, which stays
 * silent without a tracking ID; the inline setters in the header do not trace.
 */
#include "wirelace/messaging/Message.h"

#include "wirelace/core/FatalError.h"
#include "wirelace/messaging/FSBitInputStream.h"
#include "wirelace/messaging/FSBitOutputStream.h"
#include "wirelace/messaging/LogCentral.h"

namespace wirelace {

namespace {

// The flags value of tracing entries.
constexpr uint32_t kTraceFlags = 4;

} // namespace

Message::Message(const ByteArray& body, const std::u16string& recipient, const std::u16string& sender,
                 const std::u16string& returnAddress)
    : mBody(body), mSender(sender), mRecipient(recipient), mReturnAddress(returnAddress)
{
}

// Written out by hand because a copy also traces. A new field must be added here as well as to
// serialize and the stream constructor, or copies silently get its default.
Message::Message(const Message& other)
    : FSSerialize(other),
      mBody(other.mBody),
      mNote(other.mNote),
      mSender(other.mSender),
      mRecipient(other.mRecipient),
      mReturnAddress(other.mReturnAddress),
      mTrackingID(other.mTrackingID),
      mAdminMessage(other.mAdminMessage),
      mTrusted(other.mTrusted),
      mReturnedMail(other.mReturnedMail)
{
    trace(u"clone ctor", u"");
}

Message::Message(FSBitInputStream& in) : mBody(0)
{
    // The format has no field tags, so order and types must match serialize exactly, including the
    // 8 passed for the body; a mismatch shifts everything after it.
    in.readByteArray(mBody, 8);
    in.readString(mNote);
    in.readString(mRecipient);
    in.readString(mSender);
    in.readString(mReturnAddress);
    in.readString(mTrackingID);
    mAdminMessage = in.readBool();
    mTrusted = in.readBool();
    mReturnedMail = in.readBool();
}

Message::~Message() = default;

ByteArray Message::toByteArray() const
{
    FSBitOutputStream out;
    ByteArray bytes(0);
    return out.serializeObject(bytes, *this);
}

// The stream works on the caller's array through a pointer, and both are needed only during this
// call. Bytes left over after the last field are not checked.
std::unique_ptr<Message> Message::fromByteArray(const ByteArray& bytes)
{
    FSBitInputStream in(&bytes);
    return std::make_unique<Message>(in);
}

void Message::serialize(FSBitOutputStream& out) const
{
    out.writeByteArray(mBody, 8);
    out.writeString(mNote);
    out.writeString(mRecipient);
    out.writeString(mSender);
    out.writeString(mReturnAddress);
    out.writeString(mTrackingID);
    out.writeBool(mAdminMessage);
    out.writeBool(mTrusted);
    out.writeBool(mReturnedMail);
}

// A message still equals its clone after clearTrusted or setTrackingID on either one, but not
// after setAdmin on just one.
bool Message::equals(const Message& other) const
{
    return mAdminMessage == other.mAdminMessage && mBody == other.mBody && mRecipient == other.mRecipient &&
        mSender == other.mSender && mReturnAddress == other.mReturnAddress;
}

const std::u16string& Message::getRecipient() const
{
    WIRELACE_ASSERT(!mAdminMessage);
    return mRecipient;
}

void Message::setTrackingID(const std::u16string& id)
{
    // Assigned first, so the entry already carries the new ID. Setting an empty ID ends tracking
    // without an entry.
    mTrackingID = id;
    trace(u"Message::setTrackingID", u"");
}

// No method simply restores trust: afterwards only useAttributes can, by taking the flag from
// another message.
void Message::clearTrusted()
{
    mTrusted = false;
    trace(u"Message::clearTrusted()", u"");
}

void Message::setAdmin()
{
    mAdminMessage = true;
    trace(u"Message::setAdmin()", u"");
}

void Message::clearAdmin()
{
    mAdminMessage = false;
    trace(u"Message::clearAdmin()", u"");
}

// Addresses are filled in, flags are overwritten. With sender "a" and no return address, and other
// holding "b" and "c", the result is sender "a" and return address "c", with all three flags from
// other.
void Message::useAttributes(const Message& other)
{
    if (mSender.empty())
        mSender = other.mSender;
    if (mReturnAddress.empty())
        mReturnAddress = other.mReturnAddress;
    mTrusted = other.mTrusted;
    mAdminMessage = other.mAdminMessage;
    mReturnedMail = other.mReturnedMail;
    // Without this check an untracked other would erase this message's own tracking ID. A tracked
    // one causes two entries, one from setTrackingID and one from the call below.
    if (other.isTracked())
        setTrackingID(other.mTrackingID);
    trace(u"Message::useAttributes()", u"");
}

void Message::trace(const std::u16string& codeLocation, const std::u16string& text) const
{
    if (!isTracked())
        return;
    // ID "7" with the text "MailBox not found" gives "tracking ID [7] MailBox not found"; an empty
    // text adds no trailing space.
    std::u16string entry = u"tracking ID [" + mTrackingID + u"]";
    if (!text.empty())
        entry += u" " + text;
    LogCentral::log(codeLocation, entry, kTraceFlags);
}

} // namespace wirelace
