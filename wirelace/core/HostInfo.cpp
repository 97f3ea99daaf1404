/*
 * Reads host and process facts from the system afresh on each call and keeps nothing between
 * calls. readHostName() supplies the name for the computer name, the address list and the process
 * identity, and each caller picks its own fallback.
 */
#include "wirelace/core/HostInfo.h"

#include <arpa/inet.h>
#include <cerrno>
#include <climits>
#include <netdb.h>
#include <sys/socket.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "wirelace/core/TextConversion.h"

namespace wirelace {

namespace {

// The host name, or false.
bool readHostName(std::string& name)
{
    // Zero-filled with the last byte held back, so the name stays terminated even if it is cut
    // short.
    char buffer[HOST_NAME_MAX + 1] = {};
    if (gethostname(buffer, sizeof buffer - 1) != 0) {
        return false;
    }
    name = buffer;
    return true;
}

} // namespace

std::u16string getComputerName()
{
    std::string name;
    if (!readHostName(name)) {
        return u"unknown-windows-error-" + intToWString(errno);
    }
    return narrowToWide(name);
}

std::vector<std::u16string> getLocalHostAddress()
{
    std::vector<std::u16string> addresses;
    std::string name;
    if (!readHostName(name)) {
        return addresses;
    }
    addrinfo hints {};
    hints.ai_family = AF_INET;
    // Naming one socket type stops the resolver from listing the same address once per type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0) {
        return addresses;
    }
    for (addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        char dotted[INET_ADDRSTRLEN] = {};
        // The cast holds because the hints admit only AF_INET entries.
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
        if (inet_ntop(AF_INET, &address->sin_addr, dotted, sizeof dotted) != nullptr) {
            addresses.push_back(narrowToWide(dotted));
        }
    }
    freeaddrinfo(found);
    return addresses;
}

std::u16string getProcessIdentity()
{
    std::string host;
    // On failure host stays empty and the identity starts with ":".
    readHostName(host);
    char path[PATH_MAX + 1] = {};
    // readlink() adds no terminator, so the string is built from the returned length.
    ssize_t length = readlink("/proc/self/exe", path, PATH_MAX);
    std::string program = length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
    return narrowToWide(host) + u":" + intToWString(static_cast<int32_t>(getpid())) + u":" + narrowToWide(program);
}

int32_t clusterSizeOfDrive(const std::u16string& path)
{
    struct statvfs facts { };
    if (statvfs(wideToNarrow(path).c_str(), &facts) != 0) {
        return 16384;
    }
    // Some file systems report no fragment size; the block size then stands in.
    unsigned long unit = facts.f_frsize != 0 ? facts.f_frsize : facts.f_bsize;
    if (unit == 0 || unit > static_cast<unsigned long>(INT32_MAX)) {
        return 16384;
    }
    return static_cast<int32_t>(unit);
}

} // namespace wirelace
