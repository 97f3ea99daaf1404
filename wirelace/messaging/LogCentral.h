#pragma once
// The library's process-wide log. Each entry is echoed on standard output and then posted to
// the mailbox "logCentral" through the local post office, where a collector outside the
// library may take it; in file mode, or while no post office exists, it is appended as one
// line to the fallback log file instead. Logging never reports a failure to its caller.
#include <cstdint>
#include <string>

#include "wirelace/core/ByteArray.h"

namespace wirelace {

class LogCentral {
public:
    static void log(const std::u16string& codeLocation, const std::u16string& entryText, uint32_t flags);

    // Also re-reads the time-zone setting, so that later timestamps use the current zone.
    static void setApplicationName(const std::u16string& name);
    // "the unknown application" until set.
    static std::u16string getApplicationName();

    // Deletes the fallback file and writes every later entry there.
    static void useLogFile();
    // Posts entries again (while a post office exists).
    static void useMailbox();
    static bool isFileMode();

    // "logCentral", the recipient of every posted entry.
    static std::u16string mailBoxName();
    // "logfile.txt" on the data drive: UTF-8 lines of appName,codeLocation,timestamp,flags,entryText.
    static std::u16string logFilePath();
    // The local time now as "2026/12/07 223015.7": the milliseconds follow the point unpadded.
    static std::u16string timestamp();
    // An entry in the string-map layout: the count 5, then the names and values of
    // "codeLocation", "entryText", "appName", "timestamp" and "flags", in that order.
    static ByteArray entryBody(const std::u16string& codeLocation, const std::u16string& entryText,
                               const std::u16string& appName, const std::u16string& timestamp, uint32_t flags);
};

} // namespace wirelace
