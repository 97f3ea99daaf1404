#include "wirelace/messaging/DirectoryAddresses.h"

namespace wirelace {

namespace {

std::u16string directoryAddress(const std::u16string& port)
{
    return std::u16string(u"tcp") + u":" + directoryHost() + u":" + port;
}

} // namespace

std::u16string directoryHost()
{
    return u"localhost";
}

std::u16string defaultDirectoryAddress()
{
    return directoryAddress(u"10101");
}

std::u16string alternateDirectoryAddress()
{
    return directoryAddress(u"20202");
}

std::u16string directoryIdNotFound()
{
    return u"ID NOT FOUND";
}

} // namespace wirelace
