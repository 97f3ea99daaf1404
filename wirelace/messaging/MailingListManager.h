#pragma once
// Creates mailing lists on request and owns them. Its two command boxes take the requests:
// a message to "createMailingList" (or "createUntrustedMailingList") whose body is the new
// list's name in UTF-16LE. Mail that a peer could send but that makes no sense here (a
// request for a list that exists, an admin message) is logged and dropped.
#include <map>
#include <memory>
#include <string>

#include "wirelace/messaging/LocalPostOffice.h"
#include "wirelace/messaging/MailBoxOwner.h"

namespace wirelace {

class CentralMailingList;
class MailBox;
class Message;

class MailingListManager : public MailBoxOwner {
public:
    // Registers the two command boxes; made by the office on the first list request.
    explicit MailingListManager(LocalPostOffice& office);
    ~MailingListManager() override;
    MailingListManager(const MailingListManager&) = delete;
    MailingListManager& operator=(const MailingListManager&) = delete;

    void mailBoxReady(MailBox* box) override;
    // Puts a clone into one of the manager's boxes, or returns the message.
    virtual void sendMessage(Message& message);

    void send(Message& message);
    // A box of the manager or of one of its lists, recorded under its name.
    MailBox* registerBox(const std::u16string& name, MailBoxOwner* owner, bool acceptsUntrusted);
    // Ends the box that registerBox made under that name, if it is still there.
    void unregisterBox(const std::u16string& name);
    // Logs why, then returns the message to its sender.
    void returnMessage(Message& message, const std::u16string& reason);
    void close();

    // Whether name is one of the manager's boxes or of its lists: mail of the lists never
    // goes there, so that it cannot run in circles.
    bool ownsBox(const std::u16string& name) const { return mBoxes.count(name) != 0; }
    CentralMailingList* findList(const std::u16string& name) const;
    LocalPostOffice& getOffice() const { return mOffice; }

private:
    void createList(const std::u16string& name, bool acceptsUntrusted);

    LocalPostOffice& mOffice;
    std::map<std::u16string, MailBoxRegistration> mBoxes;
    std::map<std::u16string, std::unique_ptr<CentralMailingList>> mLists;
};

} // namespace wirelace
