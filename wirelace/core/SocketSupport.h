#pragma once
// Shared pieces of the socket layer: states, error texts and address resolution.
#include <netinet/in.h>

#include <cstdint>
#include <string>

namespace wirelace {

// States of a socket; a listening socket uses the pending value as "bound".
enum SocketState : int32_t {
    badSocket = 0,
    virginSocket = 1,
    openPending = 2,
    opened = 3,
    closed = 4,
};
constexpr int32_t bound = 2;

// Stands for any address that cannot be learnt.
extern const std::u16string kUnknownAddress;

// "connect()" + " returned " + code in decimal.
std::u16string formatSocketError(const std::u16string& call, int32_t code);

// Host name or dotted numbers to an IPv4 address with the port set; an empty host is the
// local host. Throws NetworkSocketException when the name does not resolve.
sockaddr_in resolveHostAddress(const std::u16string& host, uint16_t port);

// The dotted form of an IPv4 address.
std::u16string dottedAddress(const sockaddr_in& address);
// The port of an address in host order, or 0 when the address is not known (null).
uint16_t portOf(const sockaddr_in* address);
// The dotted form of an address, or the placeholder when it is not known (null).
std::u16string addressTextOf(const sockaddr_in* address);

// Puts the descriptor into non-blocking mode; throws NetworkSocketException on failure.
void setNonBlocking(int descriptor);

// ASCII-only widening and narrowing for socket texts and host names.
std::u16string asciiToWide(const std::string& text);
std::string wideToAscii(const std::u16string& text);

} // namespace wirelace
