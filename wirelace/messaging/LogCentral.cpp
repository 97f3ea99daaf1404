/*
 * Turns each log call into a console line and then into either a posted message or a line of the
 * log file. log reads the application name and the time once, and both routes carry the same five
 * values: comma-separated text for the file, a string map for the mailbox. The name and the
 * file-mode flag are plain process-wide state, so a change through the setters affects the entries
 * of all callers from then on.
 */
#include "wirelace/messaging/LogCentral.h"

#include <cstdio>
#include <ctime>

#include "wirelace/core/Clock.h"
#include "wirelace/core/DataDrive.h"
#include "wirelace/core/DebugOutput.h"
#include "wirelace/core/TextConversion.h"
#include "wirelace/messaging/FSBitOutputStream.h"
#include "wirelace/messaging/LocalPostOffice.h"
#include "wirelace/messaging/Message.h"

namespace wirelace {

namespace {

// Built on first use, so code that logs during static initialization already finds the default
// name.
std::u16string& applicationName()
{
    static std::u16string name = u"the unknown application";
    return name;
}

bool fileMode = false;

// Opens and closes the file for each line: an entry has left the stdio buffer before log returns,
// and no handle stays open when useLogFile removes the file.
void appendToLogFile(const std::u16string& line)
{
    std::FILE* file = std::fopen(wideToNarrow(LogCentral::logFilePath()).c_str(), "a");
    if (file == nullptr)
        return; // the line is lost: logging never fails its caller
    const std::string text = utf16ToUtf8(line) + "\n";
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

} // namespace

void LogCentral::log(const std::u16string& codeLocation, const std::u16string& entryText, uint32_t flags)
{
    printLine(codeLocation + u": " + entryText);
    const std::u16string& appName = applicationName();
    const std::u16string when = timestamp();
    // The logger never creates the post office: before it exists entries go to the file.
    LocalPostOffice* office = LocalPostOffice::existingInstance();
    // File mode wins even when a post office exists.
    if (fileMode || office == nullptr) {
        // Values are not escaped. The entry text comes last, so commas inside it cannot shift the
        // other four columns.
        appendToLogFile(appName + u"," + codeLocation + u"," + when + u"," + uint64ToWString(flags) + u"," + entryText);
        return;
    }
    // The new message has no tracking ID, so Message::trace stays silent for it; a tracked entry
    // would call log again from within log.
    Message entry(entryBody(codeLocation, entryText, appName, when, flags), mailBoxName(), u"", u"");
    office->send(entry);
}

void LogCentral::setApplicationName(const std::u16string& name)
{
    applicationName() = name;
    // localtime_r, unlike localtime, need not read the zone setting itself.
    tzset();
}

std::u16string LogCentral::getApplicationName()
{
    return applicationName();
}

void LogCentral::useLogFile()
{
    // A missing file is no error here, as the result is ignored. Calling this again while in file
    // mode discards the lines written so far.
    std::remove(wideToNarrow(logFilePath()).c_str());
    fileMode = true;
}

void LogCentral::useMailbox()
{
    fileMode = false;
}

bool LogCentral::isFileMode()
{
    return fileMode;
}

std::u16string LogCentral::mailBoxName()
{
    return u"logCentral";
}

std::u16string LogCentral::logFilePath()
{
    return onDataDrive(u"logfile.txt");
}

std::u16string LogCentral::timestamp()
{
    const int64_t now = currentTimeMillis();
    const std::time_t seconds = static_cast<std::time_t>(now / 1000);
    std::tm local {};
    localtime_r(&seconds, &local);
    char text[200];
    const size_t length = std::strftime(text, sizeof text, "%Y/%m/%d %H%M%S", &local);
    // With now = 1700000000007 the seconds are 1700000000 and the remainder 7, giving ".7"; 700
    // milliseconds give ".700". Read the digits as a count, not as a decimal fraction.
    return narrowToWide(std::string(text, length)) + u"." + int64ToWString(now % 1000);
}

ByteArray LogCentral::entryBody(const std::u16string& codeLocation, const std::u16string& entryText,
                                const std::u16string& appName, const std::u16string& timestamp, uint32_t flags)
{
    FSBitOutputStream out;
    // Must equal the number of rows in the array below, since the count is written before the
    // pairs.
    out.writeINT16(5, 16);
    const std::u16string attributes[5][2] = { { u"codeLocation", codeLocation },
                                              { u"entryText", entryText },
                                              { u"appName", appName },
                                              { u"timestamp", timestamp },
                                              { u"flags", uint64ToWString(flags) } };
    for (const auto& [name, value] : attributes) {
        out.writeString(name);
        out.writeString(value);
    }
    return out.toByteArray();
}

} // namespace wirelace
