#pragma once
// The library's process-wide log. For now it keeps the application name that every entry
// carries; the station sets it once the configuration is loaded.
#include <string>

namespace wirelace {

class LogCentral {
public:
    // Also re-reads the time-zone setting, so that later timestamps use the current zone.
    static void setApplicationName(const std::u16string& name);
    // "the unknown application" until set.
    static std::u16string getApplicationName();
};

} // namespace wirelace
