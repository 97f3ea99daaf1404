#pragma once
// The router behind a post office: it takes mail for names that are not registered in this
// process and hears of every announced mailbox, so that a process can be joined to a wider
// post-office network. The library has no implementation of its own.
#include <string>

namespace wirelace {

class Message;

class LocalEventsHandler {
public:
    virtual ~LocalEventsHandler();

    // Mail whose address is not local; the message stays the caller's.
    virtual void forwardMessage(Message* message) = 0;
    virtual void mailBoxRegistered(const std::u16string& name, bool flag) = 0;
    virtual void mailBoxUnregistered(const std::u16string& name, bool flag) = 0;
    // Appended to a prefix to make a process-unique mailbox name.
    virtual std::u16string uniqueNameSuffix() = 0;
};

} // namespace wirelace
