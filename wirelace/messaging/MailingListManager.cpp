/*
 * Creates mailing lists from requests and delivers mail to the boxes it holds. A request runs from
 * the command box through mailBoxReady to createList, all inside the put that queued it.
 * sendMessage looks up the routing address in mBoxes and either queues a clone or returns the
 * message. mBoxes owns the registrations and mLists the lists, and both work through mOffice, held
 * by reference, so the office must outlive the manager.
 */
#include "wirelace/messaging/MailingListManager.h"

#include "wirelace/core/Utf16Bytes.h"
#include "wirelace/messaging/CentralMailingList.h"
#include "wirelace/messaging/LogCentral.h"
#include "wirelace/messaging/MailBox.h"
#include "wirelace/messaging/Message.h"
#include "wirelace/messaging/PostOfficeCommandNames.h"

namespace wirelace {

namespace {

// The flags value of entries about returned or refused mail.
constexpr uint32_t kManagerLogFlags = 2;

} // namespace

// Both command boxes refuse untrusted mail, including the one for untrusted lists: its name
// describes the list to be made, not who may ask for it.
MailingListManager::MailingListManager(LocalPostOffice& office) : mOffice(office)
{
    registerBox(std::u16string(PostOfficeCommandNames::createMailingList), this, false);
    registerBox(std::u16string(PostOfficeCommandNames::createUntrustedMailingList), this, false);
}

// Command boxes go first, so no new request can create a list during the teardown; then the lists,
// and last the registrations still left.
MailingListManager::~MailingListManager()
{
    unregisterBox(std::u16string(PostOfficeCommandNames::createMailingList));
    unregisterBox(std::u16string(PostOfficeCommandNames::createUntrustedMailingList));
    std::map<std::u16string, std::unique_ptr<CentralMailingList>> lists;
    // While the lists are destroyed, mLists is already empty, so a call back into findList gets
    // null instead of reaching a half-destroyed list.
    lists.swap(mLists);
    lists.clear();
    mBoxes.clear();
}

void MailingListManager::mailBoxReady(MailBox* box)
{
    // The message leaves the queue before it is examined, so a refused or dropped one is freed on
    // return and cannot block the next.
    std::unique_ptr<Message> message = box->take();
    if (!message)
        return;
    // Requests are plain mail: an admin message has no recipient to read.
    if (message->isAdminMessage()) {
        LogCentral::log(u"MailingListManager.mailBoxReady", u"dropped an admin message to [" + box->getName() + u"]",
                        kManagerLogFlags);
        return;
    }
    const std::u16string& recipient = message->getRecipient();
    // The recipient, not the box, selects the kind of list; a message with another recipient is
    // discarded without a log entry.
    if (recipient == PostOfficeCommandNames::createMailingList)
        createList(utf16FromBytes(message->getBody()), false);
    else if (recipient == PostOfficeCommandNames::createUntrustedMailingList)
        createList(utf16FromBytes(message->getBody()), true);
}

void MailingListManager::createList(const std::u16string& name, bool acceptsUntrusted)
{
    // A name that is taken would end in a failed registration half-way: refuse it whole.
    std::u16string refusal;
    if (name.empty())
        refusal = u"refused to create a mailing list without a name";
    // Checks each box name the list would need. The first reason found is kept, so an empty name
    // is reported as such even if a later check would also refuse.
    for (const std::u16string& boxName : CentralMailingList::boxNames(name)) {
        if (refusal.empty() && mOffice.isMailBoxRegistered(boxName))
            refusal = u"refused to create mailing list [" + name + u"]: the mailbox [" + boxName + u"] exists";
    }
    if (!refusal.empty()) {
        LogCentral::log(u"MailingListManager.mailBoxReady", refusal, kManagerLogFlags);
        return;
    }
    // The right side is evaluated before the map entry is made, so an exception while creating the
    // list leaves no null entry under the name.
    mLists[name] =
        acceptsUntrusted ? CentralMailingList::createUntrusted(name, *this) : CentralMailingList::create(name, *this);
}

void MailingListManager::sendMessage(Message& message)
{
    // Only boxes in mBoxes are considered here; other addresses need send, which goes through the
    // office. Returned mail is looked up by its return address.
    const auto found = mBoxes.find(message.getRoutingAddress());
    MailBox* box = found == mBoxes.end() ? nullptr : found->second.get();
    if (box == nullptr) {
        message.trace(u"MailingListManager.sendMessage", u"MailBox not found");
        returnMessage(message, u"MailBox not found");
        return;
    }
    // Checked here because MailBox::put accepts whatever it is given. Trusted mail passes to both
    // kinds of box, untrusted mail only to a box that accepts it.
    if (!message.isTrusted() && !box->acceptsUntrusted()) {
        message.trace(u"MailingListManager.sendMessage", u"untrusted mail rejected");
        returnMessage(message, u"untrusted mail rejected");
        return;
    }
    // The box owns its clone, so the caller keeps the message and can pass it on to further
    // recipients.
    box->put(message.clone());
}

void MailingListManager::send(Message& message)
{
    mOffice.send(message);
}

MailBox* MailingListManager::registerBox(const std::u16string& name, MailBoxOwner* owner, bool acceptsUntrusted)
{
    MailBox* box = acceptsUntrusted ? mOffice.registerUntrustedMailBox(name, owner, false)
                                    : mOffice.registerMailBox(name, owner, true, false);
    // From here the registration controls the box's life. The returned pointer is for use only and
    // goes stale after unregisterBox.
    mBoxes[name] = MailBoxRegistration(box);
    return box;
}

void MailingListManager::unregisterBox(const std::u16string& name)
{
    const auto found = mBoxes.find(name);
    if (found == mBoxes.end())
        return;
    // Out of the map before the box ends, as ending it may send mail.
    MailBoxRegistration registration = std::move(found->second);
    mBoxes.erase(found);
}

void MailingListManager::returnMessage(Message& message, const std::u16string& reason)
{
    // Logged before the office gets the message, because the returned flag decides what
    // getRoutingAddress yields and the entry should name the address that was refused.
    LogCentral::log(u"MailingListManager.returnMessage",
                    u"returning message to [" + message.getRoutingAddress() + u"] because " + reason, kManagerLogFlags);
    mOffice.returnToSender(message);
}

void MailingListManager::close()
{
    LogCentral::log(u"MailingListManager.close", u"should only happen on shutdown", 1);
}

// The list stays owned by mLists; an unknown name gives null.
CentralMailingList* MailingListManager::findList(const std::u16string& name) const
{
    const auto found = mLists.find(name);
    return found == mLists.end() ? nullptr : found->second.get();
}

} // namespace wirelace
