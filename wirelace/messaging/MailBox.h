#pragma once
// A named queue of messages in the local post office. The office owns every box it holds:
// programs keep a box's address while it is registered and end it through the office (or a
// MailBoxRegistration), never by deleting it.
#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>

namespace wirelace {

class ByteArray;
class LocalPostOffice;
class MailBoxOwner;
class Message;

class MailBox {
public:
    struct Deleter {
        void operator()(MailBox* box) const;
    };
    // The one owner of a box: the office's map, or whoever took a box out with destroyMailBox.
    using Owned = std::unique_ptr<MailBox, Deleter>;

    MailBox(const MailBox&) = delete;
    MailBox& operator=(const MailBox&) = delete;

    // Queues the message, then tells the owner (which may take it, or end the box, at once).
    void put(std::unique_ptr<Message> message);
    // The oldest message, or null.
    Message* peek() const;
    std::unique_ptr<Message> take();
    void deleteAll();
    size_t queuedCount() const { return mQueue.size(); }

    // Sends body to the box named to, with this box as sender and no return address.
    void send(const ByteArray& body, const std::u16string& to);
    // Joins a mailing list (a remote name): an empty message to groupName + ".subscribe";
    // broadcasts that cannot reach this box go back to undeliverableReturnAddress.
    void subscribe(const std::u16string& groupName, const std::u16string& undeliverableReturnAddress);
    // Leaves a list joined before; other names are ignored.
    void unsubscribe(const std::u16string& groupName);
    void unsubscribeAll();
    // Admin messages to the routers' "watch" and "unwatch" command boxes.
    void watch(const std::u16string& boxName);
    void unwatch(const std::u16string& boxName);

    const std::u16string& getName() const { return mName; }
    MailBoxOwner* getOwner() const { return mOwner; }
    bool getEventFlag() const { return mEventFlag; }
    bool acceptsUntrusted() const { return mAcceptsUntrusted; }
    const std::set<std::u16string>& getGroups() const { return mGroups; }
    // Null once the box has left its office.
    LocalPostOffice* getOffice() const { return mOffice; }
    // Unique in the process, so that a registration never mistakes a later box for its own.
    uint64_t getSerial() const { return mSerial; }

    static std::u16string subscribeName(const std::u16string& groupName) { return groupName + u".subscribe"; }
    static std::u16string unsubscribeName(const std::u16string& groupName) { return groupName + u".unsubscribe"; }

private:
    friend class LocalPostOffice;

    MailBox(const std::u16string& name, MailBoxOwner* owner);
    ~MailBox();

    // Its office, or the process's office once it has left it.
    LocalPostOffice& postOffice() const;
    void sendCommand(std::u16string_view command, const std::u16string& boxName);

    std::deque<std::unique_ptr<Message>> mQueue;
    std::set<std::u16string> mGroups;
    std::u16string mName;
    MailBoxOwner* mOwner;
    bool mEventFlag = false;
    bool mAcceptsUntrusted = false;
    LocalPostOffice* mOffice = nullptr;
    uint64_t mSerial;
};

} // namespace wirelace
