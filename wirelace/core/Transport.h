#pragma once
// The byte channel under a connection: opens without blocking, takes what it can on each
// write, hands over what has arrived on each read.
#include <cstdint>
#include <memory>
#include <string>

namespace wirelace {

class ByteArray;
class PacketBuffer;

class Transport {
public:
    virtual ~Transport();

    // How many bytes were taken (0 = none now).
    virtual int32_t write(const uint8_t* data, int32_t length) = 0;
    virtual int32_t writeArray(const ByteArray& data);
    // The bytes that arrived, or null when none.
    virtual std::unique_ptr<ByteArray> read() = 0;
    // The same as read, appending the bytes to a buffer; returns how many arrived.
    virtual int32_t readInto(PacketBuffer& into);
    virtual void close() = 0;
    // Starts opening; never blocks.
    virtual void open() = 0;
    virtual bool isOpenPending() = 0;
    // True once open; throws when the open failed.
    virtual bool finishOpen() = 0;
    virtual bool isClosed() = 0;
    virtual uint16_t getLocalPort() = 0;
    virtual void getLocalAddress(std::u16string& out) = 0;
    virtual uint16_t getRemotePort() = 0;
    virtual void getRemoteAddress(std::u16string& out) = 0;
    virtual void getTypeName(std::u16string& out) = 0;

    // remote address.remote port.local address.local port
    void describe(std::u16string& out);
};

// A new transport for "tcp:host:port", "tcpencrypt:host:port", "udp:port" or "test", or a
// transport registered under the whole specification (handed out once); null for anything
// else, including a specification that lacks its fields.
std::unique_ptr<Transport> createTransport(const std::u16string& spec);
void registerTransport(const std::u16string& name, Transport* transport);
void unregisterTransport(const std::u16string& name);

// A port field read like the standard wide conversion (white space, sign, digits up to the
// first non-digit; none gives 0), truncated to 16 bits.
uint16_t parsePortField(const std::u16string& field);

} // namespace wirelace
