#pragma once
// Routes messages between the named mailboxes of one process. Mail for a name that is not
// registered here goes to the events handler (a router to a wider network) or back to its
// sender; names beginning with '*' are local-only and never forwarded. There are no threads:
// delivery and the owner's notification happen inside the sending call.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>

#include "wirelace/core/Singleton.h"
#include "wirelace/messaging/MailBox.h"

namespace wirelace {

class LocalEventsHandler;
class MailBoxOwner;
class MailingListManager;
class Message;

class LocalPostOffice : public Singleton {
public:
    // The office of the process, created on first use.
    static LocalPostOffice& instance();
    // The office if it exists; never creates it.
    static LocalPostOffice* existingInstance();
    void destroyInstance() override;
    bool isEarlyDestroyable() const override { return true; }

    // The caller keeps its message; a returned message comes back marked as returned.
    void send(Message& message);
    void deliver(Message& message, bool forwardIfNotLocal);
    // Back to the return address once; mail that was returned already, or has nowhere to
    // go, is dropped.
    void returnToSender(Message& message);
    void dropUndeliverableMessage(Message& message);

    // True for the empty name and every name that does not begin with '*'.
    static bool isRemoteMailBoxName(const std::u16string& name);
    bool isMailBoxRegistered(const std::u16string& name) const;
    // Null when no box has the name.
    MailBox* findMailBox(const std::u16string& name) const;
    std::set<std::u16string> mailBoxNames() const;

    // A new box owned by the office; announce tells the events handler, which also hears
    // flag with every registration and removal of the box. Empty and taken names fail.
    MailBox* registerMailBox(const std::u16string& name, MailBoxOwner* owner, bool announce, bool flag);
    // The same, announced, for a box that accepts mail whose trusted flag is cleared.
    MailBox* registerUntrustedMailBox(const std::u16string& name, MailBoxOwner* owner, bool flag);
    // prefix + the events handler's suffix, or prefix + the office number without one.
    std::u16string uniqueMailBoxName(const std::u16string& prefix) const;
    MailBox* registerUniqueMailBox(const std::u16string& prefix, MailBoxOwner* owner);
    MailBox* registerUniqueUntrustedMailBox(const std::u16string& prefix, MailBoxOwner* owner, bool flag);
    // A unique box kept as the office's own.
    MailBox* createOwnMailBox(const std::u16string& prefix, MailBoxOwner* owner);
    // Empty while there is none.
    std::u16string ownMailBoxName() const;

    // Takes the box out (telling the events handler), leaves its mailing lists and deletes it.
    // A box that is not registered here (one already ended, say) is ignored without being read.
    void unregisterMailBox(MailBox* box);
    // Takes the box out and tells the events handler, but hands the box to the caller.
    MailBox::Owned destroyMailBox(MailBox* box);
    // Whether box is registered here and is the box numbered serial.
    bool holds(const MailBox* box, uint64_t serial) const;

    // A handler may be set only while none is; null clears it. A new handler hears of every
    // registered box, in name order.
    void setLocalEventsHandler(LocalEventsHandler* handler);
    LocalEventsHandler* getLocalEventsHandler() const { return m_localEventsHandler; }

    // Commands to the mailing-list manager, which is made on the first of them.
    void createMailingList(const std::u16string& listName);
    void createUntrustedMailingList(const std::u16string& listName);
    MailingListManager* getMailingListManager() const { return mMailingListManager.get(); }

private:
    LocalPostOffice();
    ~LocalPostOffice() override;

    void sendCommand(std::u16string_view command, const std::u16string& listName);
    MailBox::Owned takeOut(MailBox* box);

    // NOLINTNEXTLINE(readability-identifier-naming): the library's assertion reports its name
    LocalEventsHandler* m_localEventsHandler = nullptr;
    std::map<std::u16string, MailBox::Owned> mLocalBoxes;
    // The boxes of mLocalBoxes by address, so that a stale address is recognised unread.
    std::unordered_set<const MailBox*> mLiveBoxes;
    MailBox* mOwnBox = nullptr;
    int32_t mOfficeNumber = 0;
    std::unique_ptr<MailingListManager> mMailingListManager;
};

// A box registered for the length of a scope: it ends the box when it goes, unless the box
// has gone already (with its office, say).
class MailBoxRegistration {
public:
    MailBoxRegistration() = default;
    explicit MailBoxRegistration(MailBox* box);
    MailBoxRegistration(MailBoxRegistration&& other) noexcept;
    MailBoxRegistration& operator=(MailBoxRegistration&& other);
    ~MailBoxRegistration();

    // The box while it is registered, else null.
    MailBox* get() const;
    void reset();

private:
    MailBox* mBox = nullptr;
    uint64_t mSerial = 0;
};

// Installs an events handler for the length of a scope.
class LocalEventsHandlerInstallation {
public:
    explicit LocalEventsHandlerInstallation(LocalEventsHandler& handler);
    ~LocalEventsHandlerInstallation();
    LocalEventsHandlerInstallation(const LocalEventsHandlerInstallation&) = delete;
    LocalEventsHandlerInstallation& operator=(const LocalEventsHandlerInstallation&) = delete;

private:
    LocalEventsHandler& mHandler;
};

} // namespace wirelace
