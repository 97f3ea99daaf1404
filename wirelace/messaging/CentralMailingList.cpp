#include "wirelace/messaging/CentralMailingList.h"

#include "wirelace/core/FatalError.h"
#include "wirelace/core/StringMap.h"
#include "wirelace/messaging/LogCentral.h"
#include "wirelace/messaging/MailBox.h"
#include "wirelace/messaging/MailingListManager.h"
#include "wirelace/messaging/Message.h"
#include "wirelace/messaging/PostOfficeCommandNames.h"

namespace wirelace {

namespace {

// The flags values of entries about returned or refused mail, and about subscriptions.
constexpr uint32_t kMailingListLogFlags = 2;
constexpr uint32_t kSubscriptionFlags = 4;

} // namespace

CentralMailingList::CentralMailingList(const std::u16string& name, MailingListManager& manager, bool acceptsUntrusted)
    : mManager(manager), mName(name), mAcceptsUntrusted(acceptsUntrusted)
{
}

std::unique_ptr<CentralMailingList> CentralMailingList::make(const std::u16string& name, MailingListManager& manager,
                                                             bool acceptsUntrusted)
{
    // Should a registration fail, the list ends the boxes it made so far.
    std::unique_ptr<CentralMailingList> list(new CentralMailingList(name, manager, acceptsUntrusted));
    list->mShadowBox = list->registerBox(name + u".shadow", false);
    list->mUnseenBox = list->registerBox(name + u".unseen", false);
    list->mSubscribeBox = list->registerBox(MailBox::subscribeName(name), acceptsUntrusted);
    list->mUnsubscribeBox = list->registerBox(MailBox::unsubscribeName(name), acceptsUntrusted);
    list->mUndeliverableBox = list->registerBox(name + u".undeliverable", acceptsUntrusted);
    list->mListBox = list->registerBox(name, acceptsUntrusted);
    return list;
}

std::unique_ptr<CentralMailingList> CentralMailingList::create(const std::u16string& name, MailingListManager& manager)
{
    return make(name, manager, false);
}

std::unique_ptr<CentralMailingList> CentralMailingList::createUntrusted(const std::u16string& name,
                                                                        MailingListManager& manager)
{
    return make(name, manager, true);
}

std::vector<std::u16string> CentralMailingList::boxNames(const std::u16string& name)
{
    return { name + u".shadow",
             name + u".unseen",
             MailBox::subscribeName(name),
             MailBox::unsubscribeName(name),
             name + u".undeliverable",
             name };
}

MailBox* CentralMailingList::registerBox(const std::u16string& name, bool acceptsUntrusted)
{
    MailBox* box = mManager.registerBox(name, this, acceptsUntrusted);
    mBoxNames.push_back(name);
    return box;
}

CentralMailingList::~CentralMailingList()
{
    for (const std::u16string& name : mBoxNames)
        mManager.unregisterBox(name);
}

void CentralMailingList::mailBoxReady(MailBox* box)
{
    std::unique_ptr<Message> message = box->take();
    if (message)
        handle(box, *message);
}

void CentralMailingList::handle(MailBox* box, Message& message)
{
    if (box == mSubscribeBox) {
        if (message.isReturnedMail())
            return drop(message, u"returned mail to " + box->getName());
        if (message.isTrusted() || mAcceptsUntrusted)
            addSubscription(message.getSender());
        else
            returnToSender(&message);
    } else if (box == mUnsubscribeBox) {
        if (message.isReturnedMail())
            return drop(message, u"returned mail to " + box->getName());
        removeSubscription(message.getSender());
    } else if (box == mUndeliverableBox) {
        // Only a broadcast that bounced names the subscriber that could not be reached.
        if (!message.isReturnedMail() || message.isAdminMessage())
            return drop(message, u"mail to " + box->getName() + u" that is not a returned broadcast");
        mSubscribers.erase(message.getRecipient());
    } else if (box == mShadowBox) {
        const std::u16string watcher = message.getSender();
        if (!canReceive(watcher))
            return drop(message, u"no notices go to [" + watcher + u"]");
        mWatchers.insert(watcher);
        const std::set<std::u16string> subscribers = mSubscribers;
        for (const std::u16string& subscriber : subscribers)
            sendMailBoxNotice(subscriber, watcher);
    } else if (box == mUnseenBox) {
        if (message.isAdminMessage())
            return drop(message, u"admin mail to " + box->getName());
        mWatchers.erase(message.getRecipient());
    } else if (box == mListBox) {
        if (message.isReturnedMail())
            return drop(message, u"returned mail to " + box->getName());
        broadCastIncomingMessage(message);
    }
}

void CentralMailingList::drop(const Message& message, const std::u16string& why)
{
    LogCentral::log(u"CentralMailingList.mailBoxReady " + mName,
                    u"dropped mail from [" + message.getSender() + u"]: " + why, kMailingListLogFlags);
}

bool CentralMailingList::canReceive(const std::u16string& name) const
{
    // A list whose mail reached the boxes of the lists could send it round for ever.
    return !name.empty() && !mManager.ownsBox(name);
}

void CentralMailingList::addSubscription(const std::u16string& subscriber)
{
    if (!canReceive(subscriber)) {
        LogCentral::log(u"addSubscription " + mName, u"refused [" + subscriber + u"]", kMailingListLogFlags);
        return;
    }
    LogCentral::log(u"addSubscription " + mName, subscriber, kSubscriptionFlags);
    mSubscribers.insert(subscriber);
    // A notice that bounces removes its watcher at once.
    const std::set<std::u16string> watchers = mWatchers;
    for (const std::u16string& watcher : watchers)
        sendMailBoxNotice(subscriber, watcher);
}

void CentralMailingList::removeSubscription(const std::u16string& subscriber)
{
    mSubscribers.erase(subscriber);
    LogCentral::log(u"removeSubscription " + mName, subscriber, kSubscriptionFlags);
}

void CentralMailingList::broadCastIncomingMessage(Message& message)
{
    message.trace(u"CentralMailingList.broadCastIncomingMessage", u"");
    message.setReturnAddress(mName + u".undeliverable");
    const std::set<std::u16string> subscribers = mSubscribers;
    for (const std::u16string& subscriber : subscribers) {
        // A subscriber that became a box of the lists after it subscribed.
        if (!canReceive(subscriber))
            continue;
        message.setRecipient(subscriber);
        // A bounce marks the message as returned; the next subscriber must still get it.
        message.setReturnedMail(false);
        mManager.send(message);
    }
}

void CentralMailingList::returnToSender(Message* message)
{
    WIRELACE_ASSERT(NULL != message);
    LogCentral::log(u"CentralMailingList.returnToSender", u"returning message to sender", kMailingListLogFlags);
    WIRELACE_ASSERT(!message->isReturnedMail());
    if (message->getReturnAddress().empty())
        return;
    message->setReturnedMail(true);
    mManager.getOffice().send(*message);
}

void CentralMailingList::sendMailBoxNotice(const std::u16string& subscriber, const std::u16string& to)
{
    StringMap notice;
    notice.put(std::u16string(PostOfficeCommandNames::mailBox), subscriber);
    Message message(notice.toByteArray(), to, u"", mName + u".unseen");
    mManager.getOffice().send(message);
}

} // namespace wirelace
