#pragma once
// A non-blocking stream or datagram socket with an explicit state machine, so that its
// users never block and always get a library exception with a readable text.
#include <netinet/in.h>
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

#include "wirelace/core/SocketSupport.h"

namespace wirelace {

class FSSocket {
public:
    FSSocket();
    virtual ~FSSocket();
    FSSocket(const FSSocket&) = delete;
    FSSocket& operator=(const FSSocket&) = delete;

    // Starts a non-blocking connect (or sets the destination, for datagrams).
    virtual void open(const std::u16string& host, uint16_t port);
    virtual void close();
    // Bytes the socket took now; 0 while a connect is pending or the send would block.
    virtual int32_t give(const uint8_t* data, int32_t length);
    // Bytes read into the buffer; 0 when nothing has arrived.
    virtual int32_t receive(uint8_t* buffer, int32_t room);
    // Polls a pending connect; true while it is still in progress.
    virtual bool isOpenPending();
    virtual bool isOpen();
    virtual bool isClosed();
    virtual uint16_t getLocalPort();
    virtual uint16_t getRemotePort();
    virtual void getLocalAddressString(std::u16string& out);
    virtual void getRemoteAddressString(std::u16string& out);
    virtual void configure() = 0;

    int32_t state() const { return mState; }
    int handle() const { return mSocket; }

protected:
    virtual void connectRaw(const std::u16string& host, uint16_t port);
    virtual void closeRaw();
    virtual std::optional<sockaddr_in> querySocketAddress(bool remote);
    virtual const sockaddr_in* getLocalSocketAddress();
    virtual const sockaddr_in* getRemoteSocketAddress();
    virtual void finishConnect();
    virtual int32_t sendRaw(const uint8_t* data, int32_t length);
    virtual int32_t recvRaw(uint8_t* buffer, int32_t room);

    // The bytes a send call took; 0 when it would block; throws when the link is lost.
    static int32_t sendResult(ssize_t sent, int32_t length);
    // Closes the descriptor without state checks (destructors).
    void release();
    // Sets the non-blocking mode; throws with the given call text on failure.
    void setNonBlocking();

    int mSocket = -1;
    int32_t mState = virginSocket;
    sockaddr_in mRemoteAddress {};
    sockaddr_in mLocalAddress {};
};

} // namespace wirelace
