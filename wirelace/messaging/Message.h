#pragma once
// The unit that the post office routes between named mailboxes: an opaque body, routing
// addresses, a tracking identifier and three flags. A tracked message reports every change
// of its state to central logging.
#include <memory>
#include <string>

#include "wirelace/core/ByteArray.h"
#include "wirelace/messaging/FSSerialize.h"

namespace wirelace {

class FSBitInputStream;

class Message : public FSSerialize {
public:
    // Trusted, not admin, not returned, not tracked; logs nothing.
    Message(const ByteArray& body, const std::u16string& recipient, const std::u16string& sender,
            const std::u16string& returnAddress);
    // A deep copy of every field; a tracked copy traces "clone ctor".
    Message(const Message& other);
    Message& operator=(const Message&) = delete;
    // Reads the fields in the order serialize writes them; throws FSSerializationException
    // for bytes that run out or name lengths beyond them.
    explicit Message(FSBitInputStream& in);
    ~Message() override;

    std::unique_ptr<Message> clone() const { return std::make_unique<Message>(*this); }
    // The serialized form, and a message read from one.
    ByteArray toByteArray() const;
    static std::unique_ptr<Message> fromByteArray(const ByteArray& bytes);

    // Body, addresses, then the note and tracking identifier as wide strings, then the admin,
    // trusted and returned flags as 2-bit bools.
    void serialize(FSBitOutputStream& out) const override;

    // Admin flag, body and the three addresses; the note, the tracking identifier and the
    // trusted and returned flags do not count.
    bool equals(const Message& other) const;

    const ByteArray& getBody() const { return mBody; }
    void setBody(const ByteArray& body) { mBody = body; }
    const std::u16string& getNote() const { return mNote; }
    void setNote(const std::u16string& note) { mNote = note; }
    const std::u16string& getSender() const { return mSender; }
    void setSender(const std::u16string& sender) { mSender = sender; }
    // Admin messages are read through their body only: asking one for its recipient fails.
    const std::u16string& getRecipient() const;
    void setRecipient(const std::u16string& recipient) { mRecipient = recipient; }
    const std::u16string& getReturnAddress() const { return mReturnAddress; }
    void setReturnAddress(const std::u16string& returnAddress) { mReturnAddress = returnAddress; }
    // Where the post office takes it: the return address of returned mail, else the recipient.
    const std::u16string& getRoutingAddress() const { return mReturnedMail ? mReturnAddress : mRecipient; }

    const std::u16string& getTrackingID() const { return mTrackingID; }
    bool isTracked() const { return !mTrackingID.empty(); }
    void setTrackingID(const std::u16string& id);

    bool isTrusted() const { return mTrusted; }
    void clearTrusted();
    bool isAdminMessage() const { return mAdminMessage; }
    void setAdmin();
    void clearAdmin();
    bool isReturnedMail() const { return mReturnedMail; }
    void setReturnedMail(bool returned) { mReturnedMail = returned; }

    // Fills an empty sender and return address from other and takes its flags and tracking.
    void useAttributes(const Message& other);
    // One central log entry for a tracked message; nothing for others.
    void trace(const std::u16string& codeLocation, const std::u16string& text) const;

private:
    ByteArray mBody;
    std::u16string mNote;
    std::u16string mSender;
    std::u16string mRecipient;
    std::u16string mReturnAddress;
    std::u16string mTrackingID;
    bool mAdminMessage = false;
    bool mTrusted = true;
    bool mReturnedMail = false;
};

} // namespace wirelace
