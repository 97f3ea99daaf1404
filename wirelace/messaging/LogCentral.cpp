#include "wirelace/messaging/LogCentral.h"

#include <ctime>

namespace wirelace {

namespace {

std::u16string& applicationName()
{
    static std::u16string name = u"the unknown application";
    return name;
}

} // namespace

void LogCentral::setApplicationName(const std::u16string& name)
{
    applicationName() = name;
    tzset();
}

std::u16string LogCentral::getApplicationName()
{
    return applicationName();
}

} // namespace wirelace
