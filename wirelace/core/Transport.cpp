/*
 * Picks a transport from a specification text and supplies the shared parts of the base class on
 * top of the virtual calls. createTransport first looks in a process-wide registry of raw
 * pointers, then splits the text at colons and matches the scheme, so a registered name wins over
 * a built-in one. writeArray and readInto rest on write and read, so a concrete transport need
 * only implement those two.
 */
#include "wirelace/core/Transport.h"

#include <map>
#include <vector>

#include "wirelace/core/ByteArray.h"
#include "wirelace/core/PacketBuffer.h"
#include "wirelace/core/TCPTransport.h"
#include "wirelace/core/TestTransport.h"
#include "wirelace/core/TextConversion.h"
#include "wirelace/core/UDPTransport.h"

namespace wirelace {

namespace {

std::map<std::u16string, Transport*>& registry()
{
    // Built on first use, so registration also works while other files' static objects are still
    // being constructed.
    static std::map<std::u16string, Transport*> transports;
    return transports;
}

} // namespace

Transport::~Transport() = default;

int32_t Transport::writeArray(const ByteArray& data)
{
    return write(data.getData(), data.length());
}

int32_t Transport::readInto(PacketBuffer& into)
{
    std::unique_ptr<ByteArray> received = read();
    if (!received)
        return 0;
    into.append(received.get());
    return received->length();
}

void Transport::describe(std::u16string& out)
{
    std::u16string remote;
    std::u16string local;
    getRemoteAddress(remote);
    getLocalAddress(local);
    out = remote + u"." + intToWString(getRemotePort()) + u"." + local + u"." + intToWString(getLocalPort());
}

uint16_t parsePortField(const std::u16string& field)
{
    // Skips a blank and the control characters from tab to carriage return.
    size_t i = 0;
    while (i < field.size() && (field[i] == u' ' || (field[i] >= u'\t' && field[i] <= u'\r')))
        ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == u'+' || field[i] == u'-'))
        negative = field[i++] == u'-';
    uint64_t value = 0;
    for (; i < field.size() && field[i] >= u'0' && field[i] <= u'9'; ++i) {
        value = value * 10 + static_cast<uint64_t>(field[i] - u'0');
        if (value > 0xFFFFFFFFull)
            value = 0x7FFFFFFF; // saturates like the standard conversion
    }
    if (negative)
        value = 0 - value;
    // Keeps the low 16 bits: 70000 gives 4464, and -1 gives 65535.
    return static_cast<uint16_t>(value);
}

std::unique_ptr<Transport> createTransport(const std::u16string& spec)
{
    auto registered = registry().find(spec);
    if (registered != registry().end()) {
        Transport* transport = registered->second;
        // The entry goes before the pointer is wrapped, so ownership passes to one caller and the
        // registry cannot hand it out again.
        registry().erase(registered);
        return std::unique_ptr<Transport>(transport);
    }
    const std::vector<std::u16string> fields = splitString(spec, u":");
    // Always present, since splitString returns at least one piece even for an empty text.
    const std::u16string& scheme = fields[0];
    if (scheme == u"tcp" && fields.size() >= 3)
        return std::make_unique<TCPTransport>(fields[1], parsePortField(fields[2]));
    if (scheme == u"tcpencrypt" && fields.size() >= 3)
        return std::make_unique<TCPEncryptedTransport>(fields[1], parsePortField(fields[2]));
    if (scheme == u"udp" && fields.size() >= 2)
        return std::make_unique<UDPTransport>(parsePortField(fields[1]));
    if (scheme == u"test")
        return std::make_unique<TestTransport>();
    return nullptr;
}

void registerTransport(const std::u16string& name, Transport* transport)
{
    // The registry does not delete what it holds: replacing or unregistering an entry leaves the
    // old object to whoever registered it.
    registry()[name] = transport;
}

void unregisterTransport(const std::u16string& name)
{
    registry().erase(name);
}

} // namespace wirelace
