/*
 * Small IPv4 helpers for the socket layer. Resolving a host and switching a descriptor's mode
 * throw NetworkSocketException on failure, while the functions that only describe an address fall
 * back to kUnknownAddress or port 0.
 */
#include "wirelace/core/SocketSupport.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

#include "wirelace/core/InternalException.h"
#include "wirelace/core/TextConversion.h"

namespace wirelace {

const std::u16string kUnknownAddress = u"0.0.0.1";

std::u16string asciiToWide(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

// Works on UTF-16 units: each one outside ASCII becomes a question mark, so a surrogate pair gives
// two and the length stays the same.
std::string wideToAscii(const std::u16string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char16_t c : text)
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

std::u16string formatSocketError(const std::u16string& call, int32_t code)
{
    return call + u" returned " + intToWString(code);
}

sockaddr_in resolveHostAddress(const std::u16string& host, uint16_t port)
{
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (host.empty()) {
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }
    const std::string name = wideToAscii(host);
    addrinfo hints {};
    // Limiting the family to AF_INET is what makes the cast to sockaddr_in below valid.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int rc = getaddrinfo(name.c_str(), nullptr, &hints, &found);
    // The number in the error text is getaddrinfo's own result code, not errno.
    if (rc != 0 || found == nullptr)
        throw NetworkSocketException(formatSocketError(u"gethostbyname()", rc));
    // Takes the first result's address only, leaving the port set above in place. It must be
    // copied before freeaddrinfo releases the list.
    std::memcpy(&address.sin_addr, &reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr,
                sizeof address.sin_addr);
    freeaddrinfo(found);
    return address;
}

std::u16string dottedAddress(const sockaddr_in& address)
{
    char text[INET_ADDRSTRLEN] = {};
    if (inet_ntop(AF_INET, &address.sin_addr, text, sizeof text) == nullptr)
        return kUnknownAddress;
    return asciiToWide(text);
}

uint16_t portOf(const sockaddr_in* address)
{
    return address ? ntohs(address->sin_port) : 0;
}

std::u16string addressTextOf(const sockaddr_in* address)
{
    return address ? dottedAddress(*address) : kUnknownAddress;
}

void setNonBlocking(int descriptor)
{
    int on = 1;
    if (::ioctl(descriptor, FIONBIO, &on) != 0)
        throw NetworkSocketException(formatSocketError(u"ioctlsocket(FIONBIO,1)", errno));
}

} // namespace wirelace
