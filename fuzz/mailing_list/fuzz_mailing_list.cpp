// Mail from a peer to the mailing lists and the post office's command boxes: arbitrary bytes
// become a run of messages, each a selector byte (which box it goes to), a length byte and
// that many bytes read as a serialized Message. Whatever the mail, the office must neither
// crash nor fail an assertion (FatalError escapes and ends the run), loop without end, leak
// or read freed boxes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "wirelace/core/ByteArray.h"
#include "wirelace/core/Clock.h"
#include "wirelace/core/DataDrive.h"
#include "wirelace/core/InternalException.h"
#include "wirelace/messaging/LocalEventsHandler.h"
#include "wirelace/messaging/LocalPostOffice.h"
#include "wirelace/messaging/MailBox.h"
#include "wirelace/messaging/MailBoxOwner.h"
#include "wirelace/messaging/Message.h"

using namespace wirelace;

namespace {

// Mailboxes with owners pause a millisecond as they are made: not worth waiting for here.
class NoSleepClock : public Clock {
 public:
  int64_t wallMillis() override { return 1700000000000; }
  int64_t monotonicMillis() override { return 0; }
  void sleepMillis(int64_t) override {}
};

// A member that reads its mail at once.
class Reader : public MailBoxOwner {
 public:
  void mailBoxReady(MailBox* box) override { box->take(); }
};

// The router behind the office, which takes remote mail and hears of boxes.
class Router : public LocalEventsHandler {
 public:
  void forwardMessage(Message*) override {}
  void mailBoxRegistered(const std::u16string&, bool) override {}
  void mailBoxUnregistered(const std::u16string&, bool) override {}
  std::u16string uniqueNameSuffix() override { return u"@fuzz"; }
};

// Where a message goes, by its selector byte; the last keeps the message's own address.
const char16_t* const kTargets[] = {u"team",
                                    u"team.subscribe",
                                    u"team.unsubscribe",
                                    u"team.undeliverable",
                                    u"team.shadow",
                                    u"team.unseen",
                                    u"open",
                                    u"open.subscribe",
                                    u"open.undeliverable",
                                    u"createMailingList",
                                    u"createUntrustedMailingList",
                                    u"ann",
                                    u"*local",
                                    nullptr};
constexpr size_t kTargetCount = sizeof kTargets / sizeof kTargets[0];

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static NoSleepClock clock;
  static ClockInstallation installed(clock);
  // Central logging echoes every entry; entries logged without an office would go to a file.
  std::freopen("/dev/null", "w", stdout);
  setDataDriveFolder(u"/nonexistent/fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader reader;
  Router router;
  {
    LocalPostOffice& office = LocalPostOffice::instance();
    const LocalEventsHandlerInstallation installed(router);
    office.createMailingList(u"team");
    office.createUntrustedMailingList(u"open");
    MailBox* ann = office.registerMailBox(u"ann", &reader, true, false);
    office.registerMailBox(u"*local", &reader, true, false);
    ann->subscribe(u"team", u"");
    ann->subscribe(u"open", u"");
    size_t at = 0;
    while (at + 2 <= size) {
      const uint8_t selector = data[at];
      const size_t length = data[at + 1];
      at += 2;
      const size_t taken = length < size - at ? length : size - at;
      const ByteArray bytes(data + at, static_cast<int32_t>(taken), false);
      at += taken;
      std::unique_ptr<Message> message;
      try {
        message = Message::fromByteArray(bytes);
      } catch (const InternalException&) {
        continue;
      }
      if (const char16_t* target = kTargets[selector % kTargetCount]) {
        if (message->isReturnedMail())
          message->setReturnAddress(target);
        else
          message->setRecipient(target);
      }
      office.send(*message);
    }
  }
  LocalPostOffice::instance().destroyInstance();
  return 0;
}
