/*
 * Exercises mailing lists by sending mail through the LocalPostOffice and reading the outcome from
 * three places: the mail that a recorder received, the list's own sets of subscribers and
 * watchers, and the log entries. The fixture creates the list "team"; mail to its suffixed boxes
 * subscribes, unsubscribes or starts watching, and mail to the plain name is copied to the
 * subscribers. Copies and notices carry a box of the list as their return address, so a bounce
 * comes back to the list, which then forgets the unreachable name.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "MessagingSandbox.h"
#include "wirelace/core/ByteArray.h"
#include "wirelace/core/FakeClock.h"
#include "wirelace/core/StringMap.h"
#include "wirelace/core/TextConversion.h"
#include "wirelace/messaging/CentralMailingList.h"
#include "wirelace/messaging/LocalEventsHandler.h"
#include "wirelace/messaging/LocalPostOffice.h"
#include "wirelace/messaging/MailBox.h"
#include "wirelace/messaging/MailingListManager.h"
#include "wirelace/messaging/Message.h"

using namespace wirelace;
using testsupport::MailRecorder;

namespace {

using Names = std::set<std::u16string>;

// Plays the part of the world outside this office: while installed, it is handed mail for names
// such as "zed" that have no local box. It notes the routing address alone, so the record does not
// depend on how long the message lives.
class Router : public LocalEventsHandler {
public:
    void forwardMessage(Message* message) override { forwarded.push_back(message->getRoutingAddress()); }
    void mailBoxRegistered(const std::u16string&, bool) override { }
    void mailBoxUnregistered(const std::u16string&, bool) override { }
    std::u16string uniqueNameSuffix() override { return u""; }

    std::vector<std::u16string> forwarded;
};

// A list "team" and the boxes of its members, each kept by one recorder.
class MailingListTest : public ::testing::Test {
protected:
    void SetUp() override { office().createMailingList(u"team"); }

    LocalPostOffice& office() { return LocalPostOffice::instance(); }
    // findList returns null for an unknown name, so this relies on SetUp having created the list.
    CentralMailingList& team() { return *office().getMailingListManager()->findList(u"team"); }
    // One recorder serves all the boxes; recorder.to(name) tells their mail apart.
    MailBox* member(const std::u16string& name) { return office().registerMailBox(name, &recorder, true, false); }
    // The message starts out trusted and not admin; adjust can change its flags or addresses just
    // before it is handed over. Tests read the results right after this returns, with no pumping
    // in between, so they rely on delivery being finished by then.
    void send(const std::u16string& to, const std::u16string& from, const std::u16string& returnAddress = u"",
              const std::function<void(Message&)>& adjust = nullptr)
    {
        Message message(ByteArray(u"news"), to, from, returnAddress);
        if (adjust)
            adjust(message);
        office().send(message);
    }
    // A notice's body is a serialized StringMap that names one subscriber under "mailBox". Names
    // come back in order of arrival with repeats kept, so a notice sent twice would show.
    std::vector<std::u16string> noticedMembers(const std::u16string& watcher) const
    {
        std::vector<std::u16string> names;
        for (const Message* notice : recorder.to(watcher))
            names.push_back(StringMap(notice->getBody()).getString(u"mailBox"));
        return names;
    }

    testsupport::FakeClock clock;
    testsupport::MessagingSandbox sandbox;
    testsupport::LogCollector log;
    MailRecorder recorder;
};

TEST_F(MailingListTest, SubscribersReceiveEachBroadcastUntilTheyLeave)
{
    // One list owns six boxes, its plain name and five suffixed ones. The last name here belongs
    // to no single list: it takes requests for new ones.
    for (const char16_t* name : { u"team.subscribe", u"team.unsubscribe", u"team.undeliverable", u"team",
                                  u"team.shadow", u"team.unseen", u"createMailingList" })
        EXPECT_TRUE(office().isMailBoxRegistered(name)) << utf16ToUtf8(name);

    MailBox* ann = member(u"ann");
    MailBox* cid = member(u"cid");
    ann->subscribe(u"team", u"");
    cid->subscribe(u"team", u"");
    send(u"team", u"bob");
    ASSERT_EQ(recorder.to(u"ann").size(), 1u);
    // The copy keeps bob as its sender, but its return address is the list's own box. A bounce
    // therefore reaches the list, which can drop the subscriber, and does not trouble bob.
    const Message& copy = *recorder.to(u"ann")[0];
    EXPECT_EQ(copy.getSender(), u"bob");
    EXPECT_EQ(copy.getRecipient(), u"ann");
    EXPECT_EQ(copy.getReturnAddress(), u"team.undeliverable");
    EXPECT_EQ(copy.getBody(), ByteArray(u"news"));
    EXPECT_EQ(recorder.to(u"cid").size(), 1u);

    cid->unsubscribe(u"team");
    // After this second broadcast ann holds two messages, while cid still holds the one from
    // before leaving.
    send(u"team", u"bob");
    EXPECT_EQ(recorder.to(u"ann").size(), 2u);
    EXPECT_EQ(recorder.to(u"cid").size(), 1u);
    EXPECT_EQ(team().getSubscribers(), Names { u"ann" });
    EXPECT_EQ(log.textsAt(u"addSubscription team"), (std::vector<std::u16string> { u"ann", u"cid" }));
    EXPECT_EQ(log.textsAt(u"removeSubscription team"), std::vector<std::u16string> { u"cid" });
}

TEST_F(MailingListTest, UntrustedRequestsNeedAnUntrustedList)
{
    // Returned untrusted mail stays untrusted: only a box that takes such mail gets it back.
    office().registerUntrustedMailBox(u"ann", &recorder, false);
    const auto untrusted = [](Message& message) { message.clearTrusted(); };
    // The sender and the return address differ on purpose: the refused request must go to "ann",
    // the return address, and not to "stranger".
    send(u"team.subscribe", u"stranger", u"ann", untrusted);
    EXPECT_TRUE(team().getSubscribers().empty());
    ASSERT_EQ(recorder.to(u"ann").size(), 1u);
    EXPECT_TRUE(recorder.to(u"ann")[0]->isReturnedMail());

    office().createUntrustedMailingList(u"open");
    CentralMailingList& open = *office().getMailingListManager()->findList(u"open");
    EXPECT_TRUE(open.acceptsUntrusted());
    send(u"open.subscribe", u"ann", u"", untrusted);
    send(u"open", u"stranger", u"", untrusted);
    EXPECT_EQ(open.getSubscribers(), Names { u"ann" });
    // The first of the two is the request returned earlier, so index 1 is the broadcast. It is
    // still untrusted: passing through a list does not raise a message's trust.
    ASSERT_EQ(recorder.to(u"ann").size(), 2u);
    EXPECT_FALSE(recorder.to(u"ann")[1]->isTrusted());
}

TEST_F(MailingListTest, WatchersHearOfEverySubscriber)
{
    member(u"ann")->subscribe(u"team", u"");
    member(u"cid")->subscribe(u"team", u"");
    member(u"w");
    // Mail to the shadow box makes its sender a watcher. It gets one notice at once for each
    // present subscriber, ann and cid, and one more whenever somebody joins, as dan does below.
    send(u"team.shadow", u"w");
    EXPECT_EQ(noticedMembers(u"w"), (std::vector<std::u16string> { u"ann", u"cid" }));
    member(u"dan")->subscribe(u"team", u"");
    EXPECT_EQ(noticedMembers(u"w"), (std::vector<std::u16string> { u"ann", u"cid", u"dan" }));

    const Message& notice = *recorder.to(u"w")[0];
    EXPECT_EQ(notice.getSender(), u"");
    EXPECT_EQ(notice.getReturnAddress(), u"team.unseen");
    // The count 1 in 16 bits, then the key and the value, each after its 32-bit byte length:
    // "mailBox" is 7 characters or 14 bytes (0E), and "ann" is 3 characters or 6 bytes.
    EXPECT_EQ(notice.getBody().toHexString(),
              u"0001"
              u"0000000E"
              u"6D00610069006C0042006F007800"
              u"00000006"
              u"61006E006E00");

    // A watcher whose notice bounces is forgotten.
    MailBox* gone = office().registerMailBox(u"*gone", nullptr, true, false);
    send(u"team.shadow", u"*gone");
    office().unregisterMailBox(gone);
    // Unregistering the box does not touch the watchers. The list learns of the loss only when the
    // notice about eve, sent next, bounces to "team.unseen".
    EXPECT_EQ(team().getWatchers(), (Names { u"*gone", u"w" }));
    member(u"eve")->subscribe(u"team", u"");
    EXPECT_EQ(team().getWatchers(), Names { u"w" });
}

TEST_F(MailingListTest, UnreachableSubscribersAreDroppedOnlyWhenTheirMailBounces)
{
    Router router;
    // Declared after the router and so destroyed before it.
    const LocalEventsHandlerInstallation installed(router);
    // "*gone" sorts first: its bounce must not keep the message from the others.
    for (const char16_t* name : { u"*gone", u"ann", u"zed" })
        send(u"team.subscribe", name);
    // Subscribing needs no registered box, so of the three names only ann has one when the
    // broadcast goes out.
    member(u"ann");
    send(u"team", u"bob");
    // zed stays although it has no box here, because its copy was forwarded and did not bounce.
    // "*gone" was not forwarded, so its copy came back and removed it.
    EXPECT_EQ(team().getSubscribers(), (Names { u"ann", u"zed" }));
    EXPECT_EQ(recorder.to(u"ann").size(), 1u);
    EXPECT_EQ(router.forwarded, std::vector<std::u16string> { u"zed" });
}

// Mail a peer can send that makes no sense to a list is logged and dropped; none of it ends
// the process, and the list goes on as before.
TEST_F(MailingListTest, PeerMailThatMakesNoSenseIsDropped)
{
    member(u"ann")->subscribe(u"team", u"");
    // Returned mail is routed by its return address, which is why these cases leave the recipient
    // empty. The inner lambda copies the box name, since it runs after the outer call has ended.
    const auto returned = [](const std::u16string& box) {
        return [box](Message& message) {
            message.setReturnAddress(box);
            message.setReturnedMail(true);
        };
    };
    const auto admin = [](Message& message) { message.setAdmin(); };
    struct Case {
        const char16_t* what;
        std::u16string to;
        std::function<void(Message&)> adjust;
    };
    const Case cases[] = {
        { u"plain mail to the undeliverable box", u"team.undeliverable", nullptr },
        { u"returned mail to the list", u"", returned(u"team") },
        { u"returned mail to the subscribe box", u"", returned(u"team.subscribe") },
        { u"returned mail to the unsubscribe box", u"", returned(u"team.unsubscribe") },
        { u"admin mail to the unseen box", u"team.unseen", admin },
        { u"admin mail to the undeliverable box", u"team.undeliverable", admin },
        { u"an admin request for a list", u"createMailingList", admin },
    };
    for (const Case& c : cases) {
        const size_t logged = log.entries.size();
        send(c.to, u"ann", u"", c.adjust);
        // This has to stop the test: with no new entry, back() would read the entry of an earlier
        // case.
        ASSERT_GT(log.entries.size(), logged) << utf16ToUtf8(c.what);
        EXPECT_EQ(log.entries.back()[u"flags"], u"2") << utf16ToUtf8(c.what);
    }
    // Requests for a list that exists, that would take a box in use, or that name nothing.
    office().registerMailBox(u"crew.shadow", nullptr, true, false);
    // "team" exists already, "crew" would need the "crew.shadow" box registered just above, and
    // the last name is empty. Each request adds exactly one log entry and is refused.
    for (const char16_t* name : { u"team", u"crew", u"" }) {
        const size_t logged = log.entries.size();
        office().createMailingList(name);
        EXPECT_EQ(log.entries.size(), logged + 1) << utf16ToUtf8(name);
    }
    EXPECT_EQ(office().getMailingListManager()->findList(u"crew"), nullptr);
    EXPECT_EQ(team().getSubscribers(), Names { u"ann" });
    // Nothing bounced to ann, although she is the sender in each case above.
    EXPECT_TRUE(recorder.to(u"ann").empty());
    send(u"team", u"bob");
    EXPECT_EQ(recorder.to(u"ann").size(), 1u);
}

// A list whose mail reached a box of the lists could send it round without end.
TEST_F(MailingListTest, ListMailNeverReachesTheListsOwnBoxes)
{
    member(u"ann")->subscribe(u"team", u"");
    // Three kinds of name are refused: a list's box, the box for new lists and the empty name. The
    // rule holds for watchers as well as for subscribers.
    send(u"team.subscribe", u"team");
    send(u"team.subscribe", u"createMailingList");
    send(u"team.shadow", u"team.subscribe");
    send(u"team.subscribe", u"");
    EXPECT_EQ(team().getSubscribers(), Names { u"ann" });
    EXPECT_TRUE(team().getWatchers().empty());

    // A name that becomes a list only after it subscribed is skipped from then on.
    send(u"team.subscribe", u"crew");
    office().createMailingList(u"crew");
    // ann is now on both lists. If "team" still sent to "crew", she would get the news a second
    // time, so a count of one shows that the name was skipped.
    send(u"crew.subscribe", u"ann");
    send(u"team", u"bob");
    EXPECT_EQ(recorder.to(u"ann").size(), 1u);
}

TEST_F(MailingListTest, TheManagerPutsMailIntoItsOwnBoxesOrReturnsIt)
{
    MailingListManager& manager = *office().getMailingListManager();
    member(u"ann");
    // Handed straight to the manager, without going through the office. The return address is
    // filled in so that ann receives the returned mail.
    Message unknown(ByteArray(0), u"nowhere", u"ann", u"ann");
    manager.sendMessage(unknown);
    EXPECT_EQ(log.textsAt(u"MailingListManager.returnMessage"),
              std::vector<std::u16string> { u"returning message to [nowhere] because MailBox not found" });
    EXPECT_EQ(recorder.to(u"ann").size(), 1u);

    // The list exists, so this message is refused for its missing trust alone.
    Message stranger(ByteArray(0), u"team", u"x", u"");
    stranger.clearTrusted();
    manager.sendMessage(stranger);
    EXPECT_EQ(log.textsAt(u"MailingListManager.returnMessage").back(),
              u"returning message to [team] because untrusted mail rejected");

    member(u"cid")->subscribe(u"team", u"");
    Message news(ByteArray(0), u"team", u"ann", u"");
    manager.sendMessage(news);
    EXPECT_EQ(recorder.to(u"cid").size(), 1u);

    // Left to the end, because the manager is not used after it has been closed.
    manager.close();
    EXPECT_EQ(log.textsAt(u"MailingListManager.close"),
              std::vector<std::u16string> { u"should only happen on shutdown" });
}

} // namespace
