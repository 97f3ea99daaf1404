/*
 * Looks up a message's address among the registered boxes and puts a clone into the box found,
 * forwards the message, or sends it back through the same deliver path. The boxes are held by name
 * in mLocalBoxes and by address in mLiveBoxes, and registerMailBox and takeOut change both
 * together. Box owners and the events handler can call back into the office during these
 * operations, so containers are updated before a handler is told. The scope classes at the end
 * reach the office through existingInstance when they clean up, so they never create one just to
 * end something.
 */
#include "wirelace/messaging/LocalPostOffice.h"

#include <utility>
#include <vector>

#include "wirelace/core/ByteArray.h"
#include "wirelace/core/DebugOutput.h"
#include "wirelace/core/FatalError.h"
#include "wirelace/core/TextConversion.h"
#include "wirelace/messaging/LocalEventsHandler.h"
#include "wirelace/messaging/MailingListManager.h"
#include "wirelace/messaging/Message.h"
#include "wirelace/messaging/PostOfficeCommandNames.h"

namespace wirelace {

namespace {

LocalPostOffice* theInstance = nullptr;

// Deliveries nested inside deliveries (an owner that sends from its notification). Mail that
// loops between boxes would otherwise recurse until the stack runs out. Process-wide rather
// than a member, because an owner may end the office before its delivery returns.
int deliveryDepth = 0;
// Deliveries nested up to 64 deep run and the next one is dropped. Returns to sender count too, as
// they go through deliver.
constexpr int kMaxDeliveryDepth = 64;

// Counts by scope, so the depth is restored on an early return or an exception as well.
class NestedDelivery {
public:
    NestedDelivery() { ++deliveryDepth; }
    ~NestedDelivery() { --deliveryDepth; }
    NestedDelivery(const NestedDelivery&) = delete;
    NestedDelivery& operator=(const NestedDelivery&) = delete;
};

} // namespace

LocalEventsHandler::~LocalEventsHandler() = default;

LocalPostOffice& LocalPostOffice::instance()
{
    if (theInstance == nullptr)
        theInstance = new LocalPostOffice();
    return *theInstance;
}

LocalPostOffice* LocalPostOffice::existingInstance()
{
    return theInstance;
}

void LocalPostOffice::destroyInstance()
{
    delete this;
}

LocalPostOffice::LocalPostOffice() : Singleton(u"LocalPostOffice")
{
}

LocalPostOffice::~LocalPostOffice()
{
    // The lists first: they end their boxes through the office while it is whole.
    mMailingListManager.reset();
    // The boxes lose their office pointer before they are destroyed. With mLiveBoxes cleared
    // first, holds is false for each of them, so a MailBoxRegistration reset meanwhile does
    // nothing. The events handler is not told of the boxes cleared here.
    for (auto& entry : mLocalBoxes)
        entry.second->mOffice = nullptr;
    mLiveBoxes.clear();
    mLocalBoxes.clear();
    mOwnBox = nullptr;
    if (theInstance == this)
        theInstance = nullptr;
}

// An unregistered "*a" goes back to its sender, while an unregistered "a", or an empty address,
// takes the forwarding path.
void LocalPostOffice::send(Message& message)
{
    deliver(message, isRemoteMailBoxName(message.getRoutingAddress()));
}

void LocalPostOffice::deliver(Message& message, bool forwardIfNotLocal)
{
    const std::u16string address = message.getRoutingAddress();
    if (deliveryDepth >= kMaxDeliveryDepth) {
        debugOutput(u"LocalPostOffice: mail for [" + address + u"] dropped: it loops between mailboxes");
        message.trace(u"LocalPostOffice.deliver", u"dropped - mail loop");
        return;
    }
    const NestedDelivery nested;
    std::u16string traceText;
    const auto found = mLocalBoxes.find(address);
    if (found != mLocalBoxes.end()) {
        MailBox* box = found->second.get();
        WIRELACE_ASSERT(box != NULL);
        if (!message.isTrusted() && !box->acceptsUntrusted()) {
            returnToSender(message);
            traceText = u"untrusted - attempted return to sender";
        } else {
            // The owner may end the box, or this office, while it is told: nothing of either
            // is read after the put.
            traceText = u"delivered to mailbox [" + address + u"]";
            box->put(message.clone());
        }
    } else if (forwardIfNotLocal) {
        if (m_localEventsHandler != nullptr)
            m_localEventsHandler->forwardMessage(&message);
        traceText = u"Message is not local: forwarding to the postoffice/postofficematrix";
    } else {
        returnToSender(message);
        traceText = u"unroutable - attempted return to sender";
    }
    // Uses only the caller's message and a local string, because the office may be gone by now.
    // After a return to sender, the nested delivery has already written its own trace.
    message.trace(u"LocalPostOffice.deliver", traceText);
}

// The mark is set before the second delivery, which limits mail to one return trip: if that
// delivery fails too, it comes back here, is seen to be marked and is dropped.
void LocalPostOffice::returnToSender(Message& message)
{
    if (message.isReturnedMail() || message.getReturnAddress().empty()) {
        dropUndeliverableMessage(message);
        return;
    }
    message.setReturnedMail(true);
    deliver(message, isRemoteMailBoxName(message.getReturnAddress()));
}

void LocalPostOffice::dropUndeliverableMessage(Message& message)
{
    message.trace(u"LocalPostOffice::dropUndeliverableMessage", u"");
}

bool LocalPostOffice::isRemoteMailBoxName(const std::u16string& name)
{
    // The empty test must come first, since front() on an empty string is undefined.
    return name.empty() || name.front() != u'*';
}

bool LocalPostOffice::isMailBoxRegistered(const std::u16string& name) const
{
    return mLocalBoxes.count(name) != 0;
}

MailBox* LocalPostOffice::findMailBox(const std::u16string& name) const
{
    const auto found = mLocalBoxes.find(name);
    return found == mLocalBoxes.end() ? nullptr : found->second.get();
}

std::set<std::u16string> LocalPostOffice::mailBoxNames() const
{
    std::set<std::u16string> names;
    for (const auto& entry : mLocalBoxes)
        names.insert(entry.first);
    return names;
}

MailBox* LocalPostOffice::registerMailBox(const std::u16string& name, MailBoxOwner* owner, bool announce, bool flag)
{
    wirelaceAssert(!name.empty(), u"name != FS_T(\"\")");
    if (isMailBoxRegistered(name))
        assertionFailed((u"LocalPostOffice duplicate mailbox name: " + name).c_str());
    MailBox::Owned created(new MailBox(name, owner));
    MailBox* box = created.get();
    box->mEventFlag = flag;
    box->mOffice = this;
    mLocalBoxes.emplace(name, std::move(created));
    mLiveBoxes.insert(box);
    // The handler is told last, when the box is in both containers and can already be looked up.
    if (announce && m_localEventsHandler != nullptr)
        m_localEventsHandler->mailBoxRegistered(name, flag);
    return box;
}

MailBox* LocalPostOffice::registerUntrustedMailBox(const std::u16string& name, MailBoxOwner* owner, bool flag)
{
    MailBox* box = registerMailBox(name, owner, true, flag);
    box->mAcceptsUntrusted = true;
    return box;
}

// Without a handler the suffix is the fixed office number, so a prefix can be in use by only one
// box at a time; a second registration fails as a duplicate.
std::u16string LocalPostOffice::uniqueMailBoxName(const std::u16string& prefix) const
{
    if (m_localEventsHandler != nullptr)
        return prefix + m_localEventsHandler->uniqueNameSuffix();
    return prefix + intToWString(mOfficeNumber);
}

MailBox* LocalPostOffice::registerUniqueMailBox(const std::u16string& prefix, MailBoxOwner* owner)
{
    return registerMailBox(uniqueMailBoxName(prefix), owner, true, false);
}

MailBox* LocalPostOffice::registerUniqueUntrustedMailBox(const std::u16string& prefix, MailBoxOwner* owner, bool flag)
{
    return registerUntrustedMailBox(uniqueMailBoxName(prefix), owner, flag);
}

// A second call replaces mOwnBox but leaves the earlier box registered.
MailBox* LocalPostOffice::createOwnMailBox(const std::u16string& prefix, MailBoxOwner* owner)
{
    mOwnBox = registerUniqueMailBox(prefix, owner);
    return mOwnBox;
}

std::u16string LocalPostOffice::ownMailBoxName() const
{
    return mOwnBox != nullptr ? mOwnBox->getName() : std::u16string();
}

// Reads the box's name, so callers must first find the address in mLiveBoxes. The box leaves both
// containers and mOwnBox before the handler hears of it, so a callback sees the office without it,
// while owned keeps its name and flag readable.
MailBox::Owned LocalPostOffice::takeOut(MailBox* box)
{
    const auto found = mLocalBoxes.find(box->getName());
    wirelaceAssert(found != mLocalBoxes.end() && found->second.get() == box, u"ii->second == box");
    MailBox::Owned owned = std::move(found->second);
    mLocalBoxes.erase(found);
    mLiveBoxes.erase(box);
    if (mOwnBox == box)
        mOwnBox = nullptr;
    if (m_localEventsHandler != nullptr)
        m_localEventsHandler->mailBoxUnregistered(owned->getName(), owned->getEventFlag());
    return owned;
}

void LocalPostOffice::unregisterMailBox(MailBox* box)
{
    WIRELACE_ASSERT(NULL != box);
    if (mLiveBoxes.count(box) == 0)
        return;
    MailBox::Owned owned = takeOut(box);
    // Out of the office already, so nothing can be delivered to it while it leaves its lists.
    owned->unsubscribeAll();
    // Cleared only after unsubscribeAll, which still runs with the office set; the box is deleted
    // when owned goes out of scope.
    owned->mOffice = nullptr;
}

// Unlike unregisterMailBox, this treats an unknown box as an error and does not end its list
// subscriptions.
MailBox::Owned LocalPostOffice::destroyMailBox(MailBox* box)
{
    // An address that is not registered here is not read: it may be gone.
    if (box == nullptr || mLiveBoxes.count(box) == 0)
        assertionFailed(u"Cannot destroy mailbox because it's not registered.");
    MailBox::Owned owned = takeOut(box);
    owned->mOffice = nullptr;
    return owned;
}

// The address is looked up before the box is read. The serial then catches a reused address: a
// registration made for serial 7 does not match a new box with serial 8 at the same place.
bool LocalPostOffice::holds(const MailBox* box, uint64_t serial) const
{
    return mLiveBoxes.count(box) != 0 && box->getSerial() == serial;
}

void LocalPostOffice::setLocalEventsHandler(LocalEventsHandler* handler)
{
    if (handler == nullptr) {
        m_localEventsHandler = nullptr;
        return;
    }
    WIRELACE_ASSERT(NULL == m_localEventsHandler);
    m_localEventsHandler = handler;
    // The handler may register or end boxes while it hears of them.
    std::vector<std::pair<std::u16string, bool>> announced;
    // Copies the names and flags first, because a callback that changes mLocalBoxes could
    // invalidate the iterator. Boxes registered without announce are included.
    for (const auto& entry : mLocalBoxes)
        announced.emplace_back(entry.first, entry.second->getEventFlag());
    for (const auto& [name, flag] : announced) {
        // Checked again before each call, since an earlier callback may have removed the handler
        // or ended the box.
        if (m_localEventsHandler == handler && isMailBoxRegistered(name))
            handler->mailBoxRegistered(name, flag);
    }
}

void LocalPostOffice::sendCommand(std::u16string_view command, const std::u16string& listName)
{
    // The manager must exist before the request is sent, because deliver looks for the receiving
    // box at once.
    if (!mMailingListManager)
        mMailingListManager = std::make_unique<MailingListManager>(*this);
    Message request(ByteArray(listName), std::u16string(command), u"", u"");
    deliver(request, isRemoteMailBoxName(request.getRoutingAddress()));
}

void LocalPostOffice::createMailingList(const std::u16string& listName)
{
    sendCommand(PostOfficeCommandNames::createMailingList, listName);
}

void LocalPostOffice::createUntrustedMailingList(const std::u16string& listName)
{
    sendCommand(PostOfficeCommandNames::createUntrustedMailingList, listName);
}

MailBoxRegistration::MailBoxRegistration(MailBox* box) : mBox(box), mSerial(box != nullptr ? box->getSerial() : 0)
{
}

MailBoxRegistration::MailBoxRegistration(MailBoxRegistration&& other) noexcept
    : mBox(std::exchange(other.mBox, nullptr)), mSerial(std::exchange(other.mSerial, 0))
{
}

// Ends the box held so far before taking over the other one. Without the self-assignment test,
// reset would end the very box to be kept.
MailBoxRegistration& MailBoxRegistration::operator=(MailBoxRegistration&& other)
{
    if (this != &other) {
        reset();
        mBox = std::exchange(other.mBox, nullptr);
        mSerial = std::exchange(other.mSerial, 0);
    }
    return *this;
}

MailBoxRegistration::~MailBoxRegistration()
{
    reset();
}

MailBox* MailBoxRegistration::get() const
{
    const LocalPostOffice* office = LocalPostOffice::existingInstance();
    return mBox != nullptr && office != nullptr && office->holds(mBox, mSerial) ? mBox : nullptr;
}

void MailBoxRegistration::reset()
{
    // While the box is being ended, takeOut has already removed it from mLiveBoxes, so a nested
    // reset gets null from get() and does not end it twice.
    if (MailBox* box = get())
        LocalPostOffice::existingInstance()->unregisterMailBox(box);
    mBox = nullptr;
    mSerial = 0;
}

// Creates the office if needed, and fails the assertion in setLocalEventsHandler if a handler is
// already set.
LocalEventsHandlerInstallation::LocalEventsHandlerInstallation(LocalEventsHandler& handler) : mHandler(handler)
{
    LocalPostOffice::instance().setLocalEventsHandler(&handler);
}

LocalEventsHandlerInstallation::~LocalEventsHandlerInstallation()
{
    LocalPostOffice* office = LocalPostOffice::existingInstance();
    // Clears the handler only if it is still this one, so a handler set later by someone else
    // stays.
    if (office != nullptr && office->getLocalEventsHandler() == &mHandler)
        office->setLocalEventsHandler(nullptr);
}

} // namespace wirelace
