#pragma once

namespace wirelace {

class MailBox;

// Told after each message is queued in one of its boxes; it takes the message out and
// handles it. It may unregister the box from inside the call.
class MailBoxOwner {
public:
    virtual ~MailBoxOwner();
    virtual void mailBoxReady(MailBox* box) = 0;
};

} // namespace wirelace
