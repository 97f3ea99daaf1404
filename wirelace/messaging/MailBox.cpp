/*
 * Holds received messages in arrival order and turns the box's own requests into outgoing
 * messages. Incoming mail enters through put, which wakes the owner, and leaves through take;
 * sending, group and watch calls each build a Message and hand it to postOffice(). Groups are
 * remembered as names that were asked for, which does not show that a list accepted the request.
 */
#include "wirelace/messaging/MailBox.h"

#include "wirelace/core/ByteArray.h"
#include "wirelace/core/Clock.h"
#include "wirelace/core/FatalError.h"
#include "wirelace/core/StringMap.h"
#include "wirelace/messaging/LocalPostOffice.h"
#include "wirelace/messaging/MailBoxOwner.h"
#include "wirelace/messaging/Message.h"
#include "wirelace/messaging/PostOfficeCommandNames.h"

namespace wirelace {

namespace {

// The first box gets 1, so 0 belongs to no box.
uint64_t nextSerial = 1;

} // namespace

MailBoxOwner::~MailBoxOwner() = default;

// MailBox's destructor is private, and this nested type may call it, so a unique_ptr needs this
// deleter to end a box.
void MailBox::Deleter::operator()(MailBox* box) const
{
    delete box;
}

MailBox::MailBox(const std::u16string& name, MailBoxOwner* owner) : mName(name), mOwner(owner), mSerial(nextSerial++)
{
    if (owner != nullptr)
        sleepMillis(1);
}

MailBox::~MailBox() = default;

LocalPostOffice& MailBox::postOffice() const
{
    return mOffice != nullptr ? *mOffice : LocalPostOffice::instance();
}

void MailBox::put(std::unique_ptr<Message> message)
{
    mQueue.push_back(std::move(message));
    // The owner may end this box from inside the call: nothing of it is touched afterwards.
    if (mOwner != nullptr)
        mOwner->mailBoxReady(this);
}

// The queue keeps ownership: the pointer is good only until the message is taken or deleteAll
// runs.
Message* MailBox::peek() const
{
    return mQueue.empty() ? nullptr : mQueue.front().get();
}

std::unique_ptr<Message> MailBox::take()
{
    if (mQueue.empty())
        return nullptr;
    std::unique_ptr<Message> oldest = std::move(mQueue.front());
    // Removes the slot that the move left null; the message itself now belongs to the caller.
    mQueue.pop_front();
    return oldest;
}

void MailBox::deleteAll()
{
    mQueue.clear();
}

void MailBox::send(const ByteArray& body, const std::u16string& to)
{
    Message message(body, to, mName, u"");
    postOffice().send(message);
}

void MailBox::subscribe(const std::u16string& groupName, const std::u16string& undeliverableReturnAddress)
{
    wirelaceAssert(LocalPostOffice::isRemoteMailBoxName(groupName),
                   u"LocalPostOffice::instance().isRemoteMailBoxName(groupName)");
    if (!undeliverableReturnAddress.empty())
        wirelaceAssert(LocalPostOffice::isRemoteMailBoxName(undeliverableReturnAddress),
                       u"LocalPostOffice::instance().isRemoteMailBoxName(undeliverableReturnAddress)");
    // Joining a group twice leaves one entry in the set but sends a second request, which may
    // carry a different return address.
    mGroups.insert(groupName);
    Message request(ByteArray(0), subscribeName(groupName), mName, undeliverableReturnAddress);
    postOffice().send(request);
}

void MailBox::unsubscribe(const std::u16string& groupName)
{
    // The name is erased before the request goes out, so leaving the same group again sends
    // nothing.
    if (mGroups.erase(groupName) == 0)
        return;
    Message request(ByteArray(0), unsubscribeName(groupName), mName, u"");
    postOffice().send(request);
}

void MailBox::unsubscribeAll()
{
    // Works on a copy because unsubscribe erases from mGroups, which would invalidate the iterator
    // of a loop over the set itself.
    const std::set<std::u16string> groups = mGroups;
    for (const std::u16string& group : groups)
        unsubscribe(group);
}

void MailBox::sendCommand(std::u16string_view command, const std::u16string& boxName)
{
    StringMap names;
    names.put(u"boxToWatch", boxName);
    names.put(u"boxToNotify", mName);
    // Sender and return address stay empty, so "boxToNotify" in the body is what identifies this
    // box. Once setAdmin has run, getRecipient asserts; the command name is still reachable
    // through getRoutingAddress.
    Message request(names.toByteArray(), std::u16string(command), u"", u"");
    request.setAdmin();
    postOffice().send(request);
}

void MailBox::watch(const std::u16string& boxName)
{
    sendCommand(PostOfficeCommandNames::watch, boxName);
}

// Watches are not recorded in the box, so this sends its request even for a name that was never
// watched.
void MailBox::unwatch(const std::u16string& boxName)
{
    sendCommand(PostOfficeCommandNames::unwatch, boxName);
}

} // namespace wirelace
