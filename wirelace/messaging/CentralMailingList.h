#pragma once
// One mailing list: mail sent to the list's box goes to every subscriber. Side boxes named
// after the list take subscriptions (".subscribe", ".unsubscribe"), broadcasts that bounced
// (".undeliverable"), watchers that want to hear of subscribers (".shadow") and notices to
// watchers that bounced (".unseen").
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "wirelace/messaging/MailBoxOwner.h"

namespace wirelace {

class MailBox;
class MailingListManager;
class Message;

class CentralMailingList : public MailBoxOwner {
public:
    // A list that takes trusted mail only, and one whose boxes and subscriptions also take
    // untrusted mail; each registers its boxes through the manager.
    static std::unique_ptr<CentralMailingList> create(const std::u16string& name, MailingListManager& manager);
    static std::unique_ptr<CentralMailingList> createUntrusted(const std::u16string& name, MailingListManager& manager);
    // The names of the boxes a list of that name registers.
    static std::vector<std::u16string> boxNames(const std::u16string& name);
    ~CentralMailingList() override;
    CentralMailingList(const CentralMailingList&) = delete;
    CentralMailingList& operator=(const CentralMailingList&) = delete;

    void mailBoxReady(MailBox* box) override;

    void addSubscription(const std::u16string& subscriber);
    void removeSubscription(const std::u16string& subscriber);
    // Sends the message to every subscriber, with the undeliverable box as return address.
    void broadCastIncomingMessage(Message& message);
    void returnToSender(Message* message);
    // Tells watcher to that subscriber is on the list.
    void sendMailBoxNotice(const std::u16string& subscriber, const std::u16string& to);

    const std::u16string& getName() const { return mName; }
    const std::set<std::u16string>& getSubscribers() const { return mSubscribers; }
    const std::set<std::u16string>& getWatchers() const { return mWatchers; }
    bool acceptsUntrusted() const { return mAcceptsUntrusted; }

private:
    CentralMailingList(const std::u16string& name, MailingListManager& manager, bool acceptsUntrusted);
    static std::unique_ptr<CentralMailingList> make(const std::u16string& name, MailingListManager& manager,
                                                    bool acceptsUntrusted);
    MailBox* registerBox(const std::u16string& name, bool acceptsUntrusted);
    void handle(MailBox* box, Message& message);
    // Mail a peer may send that this box cannot use: logged, then dropped.
    void drop(const Message& message, const std::u16string& why);
    // A name that may receive the list's mail: not empty and no box of the lists.
    bool canReceive(const std::u16string& name) const;

    MailingListManager& mManager;
    std::u16string mName;
    std::set<std::u16string> mSubscribers;
    MailBox* mSubscribeBox = nullptr;
    MailBox* mUnsubscribeBox = nullptr;
    MailBox* mUndeliverableBox = nullptr;
    MailBox* mListBox = nullptr;
    bool mAcceptsUntrusted = false;
    MailBox* mShadowBox = nullptr;
    MailBox* mUnseenBox = nullptr;
    std::set<std::u16string> mWatchers;
    // The boxes registered so far, ended with the list.
    std::vector<std::u16string> mBoxNames;
};

} // namespace wirelace
