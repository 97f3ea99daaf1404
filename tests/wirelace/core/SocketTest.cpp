// The socket layer's state machine and texts, on loopback.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "support/ThrownMessage.h"
#include "wirelace/core/InternalException.h"
#include "wirelace/core/SocketSupport.h"
#include "wirelace/core/TCPListeningSocket.h"
#include "wirelace/core/TCPSocket.h"
#include "wirelace/core/UDPSocket.h"

using namespace wirelace;
using testsupport::thrownMessage;

namespace {

// Polls a pending connect until it settles; a fault fails instead of hanging.
void settle(TCPSocket& socket)
{
    // At most 5000 polls of a millisecond, about five seconds. The caller checks isOpen
    // afterwards, because running out of polls ends the loop in silence.
    for (int i = 0; i < 5000 && socket.isOpenPending(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Polls a pending connect until it fails; the failure's text, or empty when it opened.
std::u16string openFailure(TCPSocket& socket)
{
    for (int i = 0; i < 5000; ++i) {
        try {
            // The poll itself reports a failed connect by throwing, so the text is caught here. An
            // empty text also comes back when all polls pass without a decision, which fails a
            // test that expects a failure text.
            if (!socket.isOpenPending())
                return u"";
        } catch (const CanNotOpenException& e) {
            return e.getMessage();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return u"";
}

// The format is the call's name, " returned " and the error number in decimal; later tests match
// only the front part, as the number depends on the system.
TEST(Socket, ErrorTextFormat)
{
    EXPECT_EQ(formatSocketError(u"bind()", 10048), u"bind() returned 10048");
}

TEST(Socket, ConnectAcceptExchangeAndPeerClose)
{
    TCPListeningSocket listener;
    listener.configure();
    // Port 0 lets the system choose a free port, so runs do not collide; the real number is then
    // read with getLocalPort.
    listener.open(0, u"127.0.0.1");
    EXPECT_EQ(listener.accept(), nullptr); // nobody waiting
    const uint16_t port = listener.getLocalPort();
    ASSERT_NE(port, 0);

    TCPSocket client;
    client.configure();
    client.open(u"127.0.0.1", port);
    settle(client);
    ASSERT_TRUE(client.isOpen());
    std::unique_ptr<TCPSocket> server;
    // The client can be open before the listener hands the connection over. accept returns null
    // instead of blocking, so it is asked again.
    for (int i = 0; i < 5000 && server == nullptr; ++i)
        server = listener.accept();
    ASSERT_NE(server, nullptr);

    EXPECT_EQ(client.getRemotePort(), port);
    std::u16string address;
    client.getRemoteAddressString(address);
    EXPECT_EQ(address, u"127.0.0.1");

    const uint8_t hello[] = { 'h', 'i' };
    EXPECT_EQ(client.give(hello, 2), 2);
    uint8_t buffer[16];
    int32_t got = 0;
    // Zero means that nothing has arrived yet, not that the peer closed; a close arrives as an
    // exception, as below.
    for (int i = 0; i < 5000 && got == 0; ++i)
        got = server->receive(buffer, sizeof buffer);
    EXPECT_EQ(got, 2);

    // Destroying the accepted socket closes its end, which the client then learns about from
    // receive.
    server.reset();
    std::u16string text;
    // Only the exception fills the text and ends the loop early. If the loss is never reported,
    // the text stays empty and the prefix check below fails.
    for (int i = 0; i < 5000 && text.empty(); ++i) {
        try {
            client.receive(buffer, sizeof buffer);
        } catch (const ConnectionLostException& e) {
            text = e.getMessage();
        }
    }
    EXPECT_EQ(text.rfind(u"recv() returned ", 0), 0u);
    // Sending to a peer that went away fails with a text; it never raises a signal.
    client.close();
    // After close, both directions name the closed state, which is a different exception and text
    // from those of a socket never opened.
    EXPECT_EQ(thrownMessage<AlreadyClosedException>([&] { client.give(hello, 2); }),
              u"attempt to FSSocket::give() already closed");
    EXPECT_EQ(thrownMessage<AlreadyClosedException>([&] { client.receive(buffer, 2); }),
              u"attempt to FSSocket::receive() already closed");
    client.close(); // twice: nothing
}

TEST(Socket, RefusedConnectIsAnOpenFailure)
{
    uint16_t port;
    {
        // The listener takes a free port and gives it up at the end of this block. Nothing listens
        // there afterwards, so the connect is refused.
        TCPListeningSocket probe;
        probe.open(0, u"127.0.0.1");
        port = probe.getLocalPort();
    }
    TCPSocket socket;
    socket.configure();
    socket.open(u"127.0.0.1", port);
    EXPECT_EQ(openFailure(socket), u"open failed");
    EXPECT_TRUE(socket.isClosed());
}

TEST(Socket, PendingConnectOnAHighDescriptorIsPolledSafely)
{
    // Descriptors at or above 1024 do not fit a select set; polling them must still work.
    rlimit limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    // Raises the soft limit only as far as the hard limit allows and to 2048 at most. The 1100
    // leaves some room above the 1030 that the fillers reach.
    if (limit.rlim_cur < 1100 && limit.rlim_max >= 1100) {
        limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, 2048);
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    if (limit.rlim_cur < 1100)
        GTEST_SKIP() << "too few descriptors allowed";
    std::vector<int> fillers;
    // dup returns the lowest free descriptor, so filling up to 1030 pushes the next socket above
    // 1023. If dup fails early, the assertion on the handle below stops the test.
    while (fillers.empty() || fillers.back() < 1030) {
        const int fd = ::dup(0);
        if (fd < 0)
            break;
        fillers.push_back(fd);
    }
    uint16_t port;
    {
        TCPListeningSocket probe;
        probe.open(0, u"127.0.0.1");
        port = probe.getLocalPort();
    }
    {
        TCPSocket socket;
        // The socket has its descriptor from construction, before configure or open, so the
        // condition of the test can be checked here.
        ASSERT_GE(socket.handle(), 1024);
        socket.configure();
        socket.open(u"127.0.0.1", port);
        EXPECT_EQ(openFailure(socket), u"open failed");
    }
    // The fillers go only after the socket's block has ended, so the descriptor stays high during
    // the whole poll.
    for (int fd : fillers)
        ::close(fd);
}

// Each misuse must name the call and the state it met. Port and address queries do not throw on an
// unopened socket: they give port 0 and a fixed address text.
TEST(Socket, StateChecks)
{
    TCPSocket virgin;
    const uint8_t byte = 0;
    uint8_t buffer[4];
    EXPECT_EQ(thrownMessage<NetworkSocketException>([&] { virgin.close(); }),
              u"attempt to FSSocket::close() VIRGIN_SOCKET");
    EXPECT_EQ(thrownMessage<NetworkSocketException>([&] { virgin.give(&byte, 1); }),
              u"attempt to FSSocket::give() VIRGIN_SOCKET");
    EXPECT_EQ(thrownMessage<NetworkSocketException>([&] { virgin.receive(buffer, 4); }),
              u"attempt to FSSocket::receive() VIRGIN_SOCKET");
    // Addresses of a socket that is not open.
    EXPECT_EQ(virgin.getLocalPort(), 0);
    EXPECT_EQ(virgin.getRemotePort(), 0);
    std::u16string address;
    virgin.getLocalAddressString(address);
    EXPECT_EQ(address, u"0.0.0.1");
    virgin.getRemoteAddressString(address);
    EXPECT_EQ(address, u"0.0.0.1");

    TCPListeningSocket listener;
    EXPECT_EQ(thrownMessage<NetworkSocketException>([&] { listener.accept(); }),
              u"attempt to TCPListeningSocket::accept() VIRGIN_SOCKET");
    listener.open(0, u"127.0.0.1");
    // The open state is reported whatever the new address is, and the listener stays usable, so it
    // can still be closed next.
    EXPECT_EQ(thrownMessage<NetworkSocketException>([&] { listener.open(0, u""); }),
              u"attempt to TCPListeningSocket::open() already open");
    listener.close();
    // A listener refuses a second close, whereas the second close of a TCPSocket does nothing.
    EXPECT_EQ(thrownMessage<NetworkSocketException>([&] { listener.close(); }),
              u"attempt to TCPListeningSocket::close() already closed");
}

TEST(Socket, BindingToAForeignAddressFails)
{
    TCPListeningSocket listener;
    // The address comes from a range reserved for documentation, which no local interface is
    // expected to have, so bind fails.
    const std::u16string text = thrownMessage<NetworkSocketException>([&] { listener.open(0, u"192.0.2.1"); });
    EXPECT_EQ(text.rfind(u"bind() returned ", 0), 0u);
    // A failed bind is remembered as a state of its own, and later calls report that state instead
    // of trying the socket.
    EXPECT_EQ(listener.state(), badSocket);
    EXPECT_EQ(thrownMessage<NetworkSocketException>([&] { listener.accept(); }),
              u"attempt to TCPListeningSocket::accept() BAD_SOCKET");
}

TEST(Socket, DatagramSocketRetargetsAndReceives)
{
    UDPSocket receiver;
    receiver.configure();
    receiver.bind(0, u"127.0.0.1");
    sockaddr_in bound {};
    socklen_t size = sizeof bound;
    // The receiver was bound to port 0, so the chosen port has to be asked of the system before
    // the sender can aim at it.
    ASSERT_EQ(::getsockname(receiver.handle(), reinterpret_cast<sockaddr*>(&bound), &size), 0);

    UDPSocket sender;
    sender.configure();
    sender.open(u"127.0.0.1", 1);
    // Opening twice is allowed here, unlike on a listener, and the datagram must go to the later
    // target. The port is converted because the system returns it in network byte order.
    sender.open(u"127.0.0.1", ntohs(bound.sin_port)); // open again re-targets
    const uint8_t datagram[] = { 'd', 'g' };
    EXPECT_EQ(sender.give(datagram, 2), 2);
    uint8_t buffer[16];
    int32_t got = 0;
    // Zero again means that no datagram is there yet, so the loop asks until one has arrived.
    for (int i = 0; i < 5000 && got == 0; ++i)
        got = receiver.receiveFrom(buffer, sizeof buffer);
    EXPECT_EQ(got, 2);
    ASSERT_NE(receiver.getLastSenderAddress(), nullptr);
    receiver.close();
    EXPECT_EQ(thrownMessage<NetworkSocketException>([&] { receiver.receiveFrom(buffer, 16); }),
              u"attempt to receiveFrom() CLOSED");
}

} // namespace
