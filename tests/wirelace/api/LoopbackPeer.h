/*
 * Gives a test a real TCP partner on loopback and a record of what the callbacks were given. A
 * test builds a LoopbackPeer, connects to its tcpSpec, accepts, and pumps until the established
 * event. pumpUntil drives the library from the calling thread, and its conditions look at what the
 * callbacks have appended to the one shared Recorder. That recorder outlives each test, so it has
 * to be reset before a new connection whose handle may equal an old one.
 */
#pragma once
// A loopback peer written with plain sockets, and a recorder of what the library hands to
// the host's two callbacks. Shared by the black-box tests of the public interface.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "wirelace/wirelace.h"

namespace wltest {

// Turns each pair of digits into one byte, so feed becomes FE ED. A single digit left at the end
// is dropped, and a pair such as zz makes stoi throw.
inline std::string hexToBytes(const std::string& hex)
{
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// Converts char by char with no decoding, which is right for ASCII such as a port number.
inline std::u16string widen(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

// Null gives an empty string. Each unit keeps just its low byte, so text beyond Latin-1 does not
// survive.
inline std::string narrow(const char16_t* text)
{
    std::string out;
    for (; text && *text; ++text)
        out.push_back(static_cast<char>(*text));
    return out;
}

// A listening socket on 127.0.0.1 with an ephemeral port, and the one connection it accepts.
class LoopbackPeer {
public:
    explicit LoopbackPeer(int receiveBuffer = 0)
    {
        mListener = ::socket(AF_INET, SOCK_STREAM, 0);
        // Has to be set before listen: accepted sockets inherit the size, and the TCP window is
        // agreed on during the handshake.
        if (receiveBuffer > 0)
            ::setsockopt(mListener, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        // The port stays zero, which asks the system for a free one; getsockname below finds out
        // which it was.
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(mListener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(mListener, 4) != 0)
            throw std::runtime_error("cannot listen on loopback");
        socklen_t size = sizeof address;
        ::getsockname(mListener, reinterpret_cast<sockaddr*>(&address), &size);
        mPort = ntohs(address.sin_port);
    }
    ~LoopbackPeer()
    {
        closePeer();
        if (mListener >= 0)
            ::close(mListener);
    }

    uint16_t port() const { return mPort; }
    std::u16string tcpSpec() const { return u"tcp:127.0.0.1:" + widen(std::to_string(mPort)); }

    // Accepts the connection, waiting up to five seconds.
    bool accept()
    {
        pollfd entry { mListener, POLLIN, 0 };
        if (::poll(&entry, 1, 5000) != 1)
            return false;
        mPeer = ::accept(mListener, nullptr, nullptr);
        return mPeer >= 0;
    }
    // Loops because a send may take just part of the bytes. MSG_NOSIGNAL turns a broken connection
    // into an error return, where SIGPIPE would end the test process.
    void send(const std::string& bytes)
    {
        size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::send(mPeer, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                throw std::runtime_error("peer send failed");
            sent += static_cast<size_t>(n);
        }
    }
    // Reads until count bytes have arrived or five seconds passed.
    std::string receive(size_t count)
    {
        std::string got;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (got.size() < count && std::chrono::steady_clock::now() < until) {
            pollfd entry { mPeer, POLLIN, 0 };
            // Waits in slices of 50 ms so that the overall deadline is looked at between them.
            if (::poll(&entry, 1, 50) != 1)
                continue;
            char buffer[65536];
            // Never reads beyond count; further bytes stay in the socket for the next call.
            const ssize_t n = ::recv(mPeer, buffer, std::min(sizeof buffer, count - got.size()), 0);
            if (n <= 0)
                break;
            got.append(buffer, static_cast<size_t>(n));
        }
        return got;
    }
    // Can be called repeatedly, as the destructor does after a test has closed the peer itself,
    // because -1 marks it as closed.
    void closePeer()
    {
        if (mPeer >= 0)
            ::close(mPeer);
        mPeer = -1;
    }
    void closeListener()
    {
        ::close(mListener);
        mListener = -1;
    }
    // The descriptor remains owned by this object and is -1 until accept succeeds.
    int handle() const { return mPeer; }

private:
    int mListener = -1;
    int mPeer = -1;
    uint16_t mPort = 0;
};

// A port on loopback where nothing listens.
inline uint16_t refusedPort()
{
    // Binding finds a port that was free, and closing the listener makes connections to it be
    // refused.
    LoopbackPeer probe;
    const uint16_t port = probe.port();
    probe.closeListener();
    return port;
}

struct Event {
    int32_t type;
    ConnectionHandle connection;
    std::string message;
    int pump; // the pump during which it arrived
};

// Holds a copy of the data, so it does not depend on the record's buffer after the callback
// returns.
struct Message {
    ConnectionHandle connection;
    std::string bytes;
    int pump;
};

// Everything the callbacks saw, in order. The library keeps the first pair of callbacks for
// the whole process, so every test goes through these two.
struct Recorder {
    std::vector<Event> events;
    std::vector<Message> messages;
    // Raised by whoever calls pumpConnection, before the call, so callbacks during the first pump
    // are stamped 1.
    int pumps = 0;
    bool throwOnEvent = false;
    bool throwOnData = false;

    static Recorder& get()
    {
        static Recorder recorder;
        return recorder;
    }
    // Also sets the pump count back to zero and turns both throw flags off.
    void reset() { *this = Recorder(); }

    static void onEvent(ConnectionEventRecord* record)
    {
        Recorder& r = get();
        r.events.push_back({ record->type, record->connection, narrow(record->message), r.pumps });
        // Throws after recording, so a test can still see the event whose callback failed.
        if (r.throwOnEvent)
            throw std::runtime_error("host event callback failed");
    }
    static void onData(ConnectionDataRecord* record)
    {
        Recorder& r = get();
        r.messages.push_back(
            { record->connection,
              std::string(reinterpret_cast<const char*>(record->data), static_cast<size_t>(record->length)), r.pumps });
        if (r.throwOnData)
            throw std::runtime_error("host data callback failed");
    }

    bool has(ConnectionHandle c, int32_t type) const
    {
        for (const Event& e : events)
            if (e.connection == c && e.type == type)
                return true;
        return false;
    }
    std::vector<int32_t> typesOf(ConnectionHandle c) const
    {
        std::vector<int32_t> types;
        for (const Event& e : events)
            if (e.connection == c)
                types.push_back(e.type);
        return types;
    }
    // Gives the first match or null. The pointer is into the vector, so a later event or a reset
    // can invalidate it.
    const Event* find(ConnectionHandle c, int32_t type) const
    {
        for (const Event& e : events)
            if (e.connection == c && e.type == type)
                return &e;
        return nullptr;
    }
    // Joins the messages, for tests where it does not matter how the stream was cut.
    std::string received(ConnectionHandle c) const
    {
        std::string all;
        for (const Message& m : messages)
            if (m.connection == c)
                all += m.bytes;
        return all;
    }
    size_t messageCount(ConnectionHandle c) const
    {
        size_t n = 0;
        for (const Message& m : messages)
            n += m.connection == c;
        return n;
    }
};

// Shares its name with the socket function; the string arguments select this one.
inline ConnectionHandle connect(const std::u16string& transport, const std::u16string& protocol)
{
    return createConnection(transport.c_str(), protocol.c_str(), &Recorder::onEvent, &Recorder::onData);
}

// Pumps until the condition holds or the connection is deleted; gives up after ten seconds
// so that a fault fails the test instead of hanging it.
inline bool pumpUntil(ConnectionHandle c, const std::function<bool()>& done)
{
    Recorder& r = Recorder::get();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        // A deleted connection must not be pumped again, so the condition gets one last look and
        // decides the result.
        if (r.has(c, EventDeleted) || std::chrono::steady_clock::now() > until)
            return done();
        ++r.pumps;
        pumpConnection(c);
        if (!done())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// An event recorded since the last reset counts too, in which case nothing is pumped.
inline bool pumpUntilEvent(ConnectionHandle c, int32_t type)
{
    return pumpUntil(c, [&] { return Recorder::get().has(c, type); });
}

} // namespace wltest
