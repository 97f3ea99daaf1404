#pragma once
// What the domain, station and shut-down tests share: a handler that records what it is told,
// a listener handler that serves with one handler (or refuses), and loopback helpers.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "wirelace/core/ByteArray.h"
#include "wirelace/core/Clock.h"
#include "wirelace/core/Connection.h"
#include "wirelace/core/ConnectionDomain.h"
#include "wirelace/core/TCPListener.h"
#include "wirelace/core/TCPListeningSocket.h"
#include "wirelace/core/TextConversion.h"

namespace testsupport {

using namespace wirelace;

// Records what a connection handler is told.
class Recorder : public ConnectionEventHandler {
public:
    struct Message {
        Connection* connection;
        std::string text;
    };

    void dataReceived(Connection* connection, const ByteArray& message) override
    {
        messages.push_back({ connection, std::string(message.getData(), message.getData() + message.length()) });
        if (onData)
            onData(connection);
    }
    void connectionClosed(Connection* connection, const InternalException* cause) override
    {
        ConnectionEventHandler::connectionClosed(connection, cause);
        closed.push_back(connection);
        closedWithCause.push_back(cause != nullptr);
    }
    void connectionDiscarded(Connection* connection, const InternalException*) override
    {
        discarded.push_back(connection);
    }
    void connectionEstablished(Connection* connection) override
    {
        ConnectionEventHandler::connectionEstablished(connection);
        established.push_back(connection);
    }
    void connectionFailed(Connection* connection, const InternalException* cause) override
    {
        ConnectionEventHandler::connectionFailed(connection, cause);
        failed.push_back(connection);
    }

    std::vector<Connection*> senders() const
    {
        std::vector<Connection*> out;
        for (const Message& message : messages)
            out.push_back(message.connection);
        return out;
    }

    std::vector<Message> messages;
    std::vector<Connection*> closed;
    std::vector<bool> closedWithCause;
    std::vector<Connection*> discarded;
    std::vector<Connection*> established;
    std::vector<Connection*> failed;
    std::function<void(Connection*)> onData;
};

// Serves every accepted connection with one handler (or refuses it with null).
class Acceptor : public ListenerEventHandler {
public:
    explicit Acceptor(ConnectionEventHandler* serving) : mServing(serving) { }

    ConnectionEventHandler* connectionAccepted(Connection* connection, Listener*) override
    {
        accepted.push_back(connection);
        return mServing;
    }
    void acceptException(Listener* listener) override { failedListeners.push_back(listener); }

    std::vector<Connection*> accepted;
    std::vector<Listener*> failedListeners;

private:
    ConnectionEventHandler* mServing;
};

inline uint16_t portOf(Listener* listener)
{
    return static_cast<TCPListener*>(listener)->getSocket()->getLocalPort();
}

inline std::u16string loopback(uint16_t port)
{
    return u"tcp:127.0.0.1:" + intToWString(port);
}

// Pumps the domains until the condition holds; gives up after a few seconds so a fault
// fails the test instead of hanging it.
inline bool pumpUntil(std::initializer_list<ConnectionDomain*> domains, const std::function<bool()>& condition)
{
    for (int round = 0; round < 5000 && !condition(); ++round) {
        for (ConnectionDomain* domain : domains)
            domain->pumpForTimeSlice();
        sleepMillis(1);
    }
    return condition();
}

inline void send(Connection* connection, const std::string& text)
{
    connection->write(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()));
}

// A plain client socket connected to the loopback port; -1 on failure.
inline int connectPlainClient(uint16_t port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in to {};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(port);
    if (s >= 0 && ::connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        ::close(s);
        return -1;
    }
    return s;
}

// A plain listening socket on a free loopback port.
class PlainListener {
public:
    PlainListener()
    {
        mSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(mSocket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(mSocket, 8);
        socklen_t size = sizeof address;
        ::getsockname(mSocket, reinterpret_cast<sockaddr*>(&address), &size);
        port = ntohs(address.sin_port);
    }
    ~PlainListener() { ::close(mSocket); }
    PlainListener(const PlainListener&) = delete;
    PlainListener& operator=(const PlainListener&) = delete;

    // Waits for the next client; its descriptor, which the caller closes.
    int accept() { return ::accept4(mSocket, nullptr, nullptr, SOCK_CLOEXEC); }

    uint16_t port = 0;

private:
    int mSocket = -1;
};

} // namespace testsupport
