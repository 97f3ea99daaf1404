/*
 * Checks how the local post office delivers, returns, forwards and drops mail, and who owns a box
 * meanwhile. A test registers boxes through the fixture, sends messages and reads what the shared
 * recorder took, so a delivery must be finished when send returns. The recorder's onReady hook
 * lets a test act from inside a delivery, and a RouterLog, installed for the length of a scope,
 * notes remote mail and the boxes that come and go. The office is a singleton, so the sandbox ends
 * it before and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "MessagingSandbox.h"
#include "support/ThrownMessage.h"
#include "wirelace/core/ByteArray.h"
#include "wirelace/core/FakeClock.h"
#include "wirelace/core/FatalError.h"
#include "wirelace/core/SingletonList.h"
#include "wirelace/core/StringMap.h"
#include "wirelace/messaging/LocalEventsHandler.h"
#include "wirelace/messaging/LocalPostOffice.h"
#include "wirelace/messaging/MailBox.h"
#include "wirelace/messaging/Message.h"

using namespace wirelace;
using testsupport::MailRecorder;
using testsupport::thrownMessage;

namespace {

// A router behind the office that notes what it is told.
class RouterLog : public LocalEventsHandler {
public:
    void forwardMessage(Message* message) override { forwarded.push_back(message->getRoutingAddress()); }
    void mailBoxRegistered(const std::u16string& name, bool flag) override
    {
        events.push_back(u"+" + name + (flag ? u" flagged" : u""));
    }
    void mailBoxUnregistered(const std::u16string& name, bool flag) override
    {
        events.push_back(u"-" + name + (flag ? u" flagged" : u""));
    }
    std::u16string uniqueNameSuffix() override { return u"@host"; }

    std::vector<std::u16string> forwarded;
    std::vector<std::u16string> events;
};

class PostOfficeTest : public ::testing::Test {
protected:
    LocalPostOffice& office() { return LocalPostOffice::instance(); }
    MailBox* box(const std::u16string& name) { return office().registerMailBox(name, &recorder, true, false); }
    void send(const std::u16string& to, const std::u16string& from, const std::u16string& returnAddress,
              bool trusted = true)
    {
        Message message(ByteArray(u"body"), to, from, returnAddress);
        if (!trusted)
            message.clearTrusted();
        office().send(message);
    }
    // Box names in order of arrival, with returned mail marked, so one comparison checks routing,
    // order and count together.
    std::vector<std::u16string> arrivals() const
    {
        std::vector<std::u16string> boxes;
        for (const MailRecorder::Received& received : recorder.mail)
            boxes.push_back(received.box + (received.message->isReturnedMail() ? u" (returned)" : u""));
        return boxes;
    }

    // Members are built from top to bottom and destroyed in reverse, so the fake clock is there
    // before the sandbox and outlasts the office that the sandbox's destructor ends.
    testsupport::FakeClock clock;
    testsupport::MessagingSandbox sandbox;
    MailRecorder recorder;
};

using Arrivals = std::vector<std::u16string>;

TEST_F(PostOfficeTest, DeliversAClonedMessageBeforeSendReturns)
{
    box(u"ann");
    Message message(ByteArray(u"hello"), u"ann", u"bob", u"");
    office().send(message);
    ASSERT_EQ(recorder.mail.size(), 1u);
    const Message& received = *recorder.mail[0].message;
    EXPECT_NE(&received, &message);
    EXPECT_TRUE(received.equals(message));
    EXPECT_EQ(received.getSender(), u"bob");
    // An owner that leaves mail in its box finds it there later, oldest first.
    MailBox* queue = office().registerMailBox(u"queue", nullptr, true, false);
    send(u"queue", u"one", u"");
    send(u"queue", u"two", u"");
    EXPECT_EQ(queue->queuedCount(), 2u);
    EXPECT_EQ(queue->peek()->getSender(), u"one");
    EXPECT_EQ(queue->take()->getSender(), u"one");
    EXPECT_EQ(queue->take()->getSender(), u"two");
    EXPECT_EQ(queue->take(), nullptr);
    // Three messages were delivered but one sleep was noted: ann has an owner, while queue was
    // registered with a null one.
    EXPECT_EQ(clock.slept, std::vector<int64_t> { 1 }); // a box with an owner pauses a millisecond
}

TEST_F(PostOfficeTest, UndeliverableMailGoesBackOnceThenIsDropped)
{
    box(u"ann");
    // Local-only names are never forwarded: mail for a missing one goes back at once.
    send(u"*gone", u"bob", u"ann");
    // Returned mail that cannot be delivered either is dropped, not returned again.
    send(u"*gone", u"bob", u"*also gone");
    // With no router, mail for a missing remote name simply disappears.
    send(u"elsewhere", u"bob", u"ann");
    // One of the three messages arrives. The first comes back to ann, the second finds neither
    // *gone nor *also gone, and the third is lost although its return address exists, since a name
    // without the star counts as remote.
    EXPECT_EQ(arrivals(), Arrivals { u"ann (returned)" });
    EXPECT_EQ(recorder.mail[0].message->getRecipient(), u"*gone");
}

TEST_F(PostOfficeTest, UntrustedMailNeedsABoxThatTakesIt)
{
    box(u"ann");
    office().registerUntrustedMailBox(u"open", &recorder, false);
    // open takes the first message directly. ann refuses the second, which goes back to open, so a
    // box for untrusted mail takes it as returned mail too. ann sees none of the three.
    send(u"open", u"stranger", u"", false);
    send(u"ann", u"stranger", u"open", false);
    send(u"ann", u"stranger", u"", false); // no return address: dropped
    EXPECT_EQ(arrivals(), (Arrivals { u"open", u"open (returned)" }));
}

TEST_F(PostOfficeTest, TheRouterTakesRemoteMailAndHearsOfBoxes)
{
    box(u"ann");
    office().registerMailBox(u"quiet", &recorder, false, false);
    office().registerMailBox(u"flagged", &recorder, true, true);
    RouterLog router;
    {
        const LocalEventsHandlerInstallation installed(router);
        // Setting it announces every box already there, in name order, each with its flag.
        EXPECT_EQ(router.events, (Arrivals { u"+ann", u"+flagged flagged", u"+quiet" }));
        EXPECT_EQ(thrownMessage<FatalError>([&] { office().setLocalEventsHandler(&router); }),
                  u"NULL == m_localEventsHandler");

        send(u"elsewhere", u"ann", u"");
        send(u"*local", u"ann", u"ann");
        // The star decides: elsewhere goes to the router although no such box exists here, while
        // *local stays inside and is returned to ann.
        EXPECT_EQ(router.forwarded, Arrivals { u"elsewhere" });
        EXPECT_EQ(arrivals(), Arrivals { u"ann (returned)" });

        EXPECT_EQ(office().uniqueMailBoxName(u"box"), u"box@host");
        office().unregisterMailBox(office().findMailBox(u"flagged"));
        EXPECT_EQ(router.events.back(), u"-flagged flagged");
    }
    EXPECT_EQ(office().getLocalEventsHandler(), nullptr);
    EXPECT_EQ(office().uniqueMailBoxName(u"box"), u"box0");
    EXPECT_EQ(office().createOwnMailBox(u"own", &recorder)->getName(), u"own0");
    EXPECT_EQ(office().ownMailBoxName(), u"own0");
}

TEST_F(PostOfficeTest, NamesMustBeGivenAndFree)
{
    box(u"ann");
    // Both refusals are fatal errors, and the list of names below shows that neither leaves a box
    // behind or disturbs ann.
    EXPECT_EQ(thrownMessage<FatalError>([&] { box(u"ann"); }), u"LocalPostOffice duplicate mailbox name: ann");
    EXPECT_EQ(thrownMessage<FatalError>([&] { box(u""); }), u"name != FS_T(\"\")");
    EXPECT_EQ(office().mailBoxNames(), std::set<std::u16string> { u"ann" });
}

TEST_F(PostOfficeTest, AnOwnerMayEndItsBoxWhileItIsTold)
{
    MailBox* ann = box(u"ann");
    RouterLog router;
    const LocalEventsHandlerInstallation installed(router);
    // Runs inside send, while the office is still delivering to this very box, so the delivery may
    // not count on the box once its owner has been told.
    recorder.onReady = [this](MailBox* told) { office().unregisterMailBox(told); };
    Message message(ByteArray(0), u"ann", u"bob", u"");
    message.setTrackingID(u"t"); // the delivery's trace names the box after the owner ended it
    office().send(message);
    EXPECT_FALSE(office().isMailBoxRegistered(u"ann"));
    EXPECT_EQ(router.events.back(), u"-ann");
    // The office owns its boxes: ending one a second time is ignored, and the box is not read.
    office().unregisterMailBox(ann);
    EXPECT_EQ(thrownMessage<FatalError>([&] { office().unregisterMailBox(nullptr); }), u"NULL != box");
}

TEST_F(PostOfficeTest, RegistrationsEndTheirBoxesUnlessTheyAreGone)
{
    {
        const MailBoxRegistration ann(box(u"ann"));
        EXPECT_NE(ann.get(), nullptr);
    }
    EXPECT_FALSE(office().isMailBoxRegistered(u"ann"));

    MailBoxRegistration bob(box(u"bob"));
    // The duty to end the box passes to moved and bob is left empty, so the box is ended once and
    // not twice.
    MailBoxRegistration moved(std::move(bob));
    EXPECT_EQ(bob.get(), nullptr);
    EXPECT_EQ(moved.get(), office().findMailBox(u"bob"));
    // The office ends first: the registration is left with nothing to end.
    testsupport::MessagingSandbox::destroyOffice();
    EXPECT_EQ(moved.get(), nullptr);
    box(u"bob"); // a later box of the same name is not the registration's
    // Must end nothing: the box it held went with the old office, and matching by name would take
    // down the new bob.
    moved.reset();
    EXPECT_TRUE(office().isMailBoxRegistered(u"bob"));
}

TEST_F(PostOfficeTest, DestroyMailBoxHandsTheBoxOut)
{
    box(u"ann");
    send(u"ann", u"bob", u"");
    RouterLog router;
    const LocalEventsHandlerInstallation installed(router);
    MailBox::Owned ann = office().destroyMailBox(office().findMailBox(u"ann"));
    EXPECT_FALSE(office().isMailBoxRegistered(u"ann"));
    EXPECT_EQ(ann->getOffice(), nullptr);
    EXPECT_EQ(router.events.back(), u"-ann");
    // The caller owns the box now, so the pointer is still valid, but destroying an unregistered
    // box is a fatal error where unregisterMailBox ignores it.
    EXPECT_EQ(thrownMessage<FatalError>([&] { office().destroyMailBox(ann.get()); }),
              u"Cannot destroy mailbox because it's not registered.");
}

TEST_F(PostOfficeTest, SubscriptionAndWatchRequests)
{
    MailBox* me = box(u"me");
    box(u"team.subscribe");
    box(u"team.unsubscribe");
    MailBox* watch = office().registerMailBox(u"watch", nullptr, true, false);

    me->subscribe(u"team", u"me.bounced");
    me->subscribe(u"crew", u"");
    // crew counts as joined although no box crew.subscribe exists: the request is lost, and the
    // box's own list does not depend on its arrival.
    EXPECT_EQ(me->getGroups(), (std::set<std::u16string> { u"crew", u"team" }));
    me->unsubscribe(u"nobody"); // not joined: nothing is sent
    ASSERT_EQ(recorder.to(u"team.subscribe").size(), 1u);
    // Stays valid while more mail comes in: the recorder holds messages through pointers, so
    // growing its list moves the pointers and not the messages.
    const Message& request = *recorder.to(u"team.subscribe")[0];
    EXPECT_EQ(request.getSender(), u"me");
    EXPECT_EQ(request.getReturnAddress(), u"me.bounced");
    EXPECT_EQ(request.getBody().length(), 0);

    // Leaving the office leaves every list.
    office().unregisterMailBox(me);
    EXPECT_EQ(recorder.to(u"team.unsubscribe").size(), 1u);
    EXPECT_EQ(thrownMessage<FatalError>([&] { box(u"x")->subscribe(u"*local", u""); }),
              u"LocalPostOffice::instance().isRemoteMailBoxName(groupName)");

    // A watch request is an admin message whose body names both boxes.
    MailBox* ann = box(u"me");
    ann->watch(u"it");
    // watch has no owner to take its mail, so the command waits in the box until here.
    const std::unique_ptr<Message> command = watch->take();
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(command->isAdminMessage());
    EXPECT_EQ(command->getSender(), u"");
    EXPECT_EQ(command->getBody().toHexString(),
              u"0002"
              u"00000016"
              u"62006F00780054006F004E006F007400690066007900"
              u"00000004"
              u"6D006500"
              u"00000014"
              u"62006F00780054006F0057006100740063006800"
              u"00000004"
              u"69007400");
}

TEST_F(PostOfficeTest, MailThatLoopsBetweenBoxesIsCutOff)
{
    int deliveries = 0;
    // The next message is sent from within the delivery of the last, so without a limit the calls
    // would nest until the stack ran out.
    recorder.onReady = [&](MailBox* told) {
        ++deliveries;
        told->send(ByteArray(u"again"), told->getName());
    };
    box(u"echo");
    testing::internal::CaptureStderr();
    send(u"echo", u"bob", u"");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("mail for [echo] dropped"), std::string::npos);
    // bob's message is the first delivery and 63 echoes follow; the message sent from the 64th
    // delivery is dropped with the notice on stderr.
    EXPECT_EQ(deliveries, 64);
    // Ends the loop and lets go of the lambda, which refers to the local counter.
    recorder.onReady = nullptr;
    send(u"echo", u"bob", u""); // the office works on afterwards
    EXPECT_EQ(deliveries, 64);
    EXPECT_EQ(recorder.mail.size(), 65u);
}

TEST_F(PostOfficeTest, TheSingletonTeardownEndsTheOffice)
{
    box(u"ann");
    SingletonList::destroyAll();
    EXPECT_EQ(LocalPostOffice::existingInstance(), nullptr);
}

TEST_F(PostOfficeTest, TrackedDeliveriesAreTraced)
{
    testsupport::LogCollector log;
    box(u"ann");
    Message message(ByteArray(0), u"ann", u"bob", u"");
    message.setTrackingID(u"t");
    office().send(message);
    // The same message can be changed and sent again, because ann received a clone.
    message.setRecipient(u"*gone");
    message.setReturnAddress(u"*gone too");
    office().send(message);
    // The first send gives one line. The second gives two, one for *gone and one for the return to
    // *gone too, and then a single drop entry under its own location.
    EXPECT_EQ(log.textsAt(u"LocalPostOffice.deliver"),
              (std::vector<std::u16string> { u"tracking ID [t] delivered to mailbox [ann]",
                                             u"tracking ID [t] unroutable - attempted return to sender",
                                             u"tracking ID [t] unroutable - attempted return to sender" }));
    EXPECT_EQ(log.textsAt(u"LocalPostOffice::dropUndeliverableMessage").size(), 1u);
}

} // namespace
