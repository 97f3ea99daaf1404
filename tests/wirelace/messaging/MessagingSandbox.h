#pragma once
// What the messaging tests share: a sandbox that leaves no post office, log mode or data
// folder behind, a mailbox owner that keeps what reaches it, and a collector of the central
// log entries posted to "logCentral".
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "wirelace/core/ByteArray.h"
#include "wirelace/core/DataDrive.h"
#include "wirelace/core/TextConversion.h"
#include "wirelace/messaging/FSBitInputStream.h"
#include "wirelace/messaging/LocalPostOffice.h"
#include "wirelace/messaging/LogCentral.h"
#include "wirelace/messaging/MailBox.h"
#include "wirelace/messaging/MailBoxOwner.h"
#include "wirelace/messaging/Message.h"

namespace testsupport {

// No post office at the start and none afterwards; central logging posts (file mode off)
// under the default application name; the data folder, where the fallback log file goes, is
// a fresh folder of the test's own.
class MessagingSandbox {
public:
    MessagingSandbox() : mSavedFolder(wirelace::dataDriveFolder())
    {
        destroyOffice();
        std::string pattern = (std::filesystem::temp_directory_path() / "messaging-XXXXXX").string();
        mFolder = ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
        wirelace::setDataDriveFolder(wirelace::narrowToWide(mFolder));
        wirelace::LogCentral::useMailbox();
        wirelace::LogCentral::setApplicationName(u"the unknown application");
    }
    ~MessagingSandbox()
    {
        destroyOffice();
        wirelace::LogCentral::useMailbox();
        wirelace::LogCentral::setApplicationName(u"the unknown application");
        wirelace::setDataDriveFolder(mSavedFolder);
        std::error_code ignored;
        if (!mFolder.empty())
            std::filesystem::remove_all(mFolder, ignored);
    }
    MessagingSandbox(const MessagingSandbox&) = delete;
    MessagingSandbox& operator=(const MessagingSandbox&) = delete;

    static void destroyOffice()
    {
        if (wirelace::LocalPostOffice* office = wirelace::LocalPostOffice::existingInstance())
            office->destroyInstance();
    }

    const std::string& folder() const { return mFolder; }

private:
    std::u16string mSavedFolder;
    std::string mFolder;
};

// Takes each message out of its box as soon as it is told, and keeps it with the box's name.
// onReady, when set, runs after the message is taken.
class MailRecorder : public wirelace::MailBoxOwner {
public:
    struct Received {
        std::u16string box;
        std::unique_ptr<wirelace::Message> message;
    };

    void mailBoxReady(wirelace::MailBox* box) override
    {
        std::u16string name = box->getName();
        mail.push_back({ name, box->take() });
        if (onReady)
            onReady(box);
    }

    // The messages that reached the box, in order.
    std::vector<const wirelace::Message*> to(const std::u16string& box) const
    {
        std::vector<const wirelace::Message*> found;
        for (const Received& received : mail)
            if (received.box == box)
                found.push_back(received.message.get());
        return found;
    }

    std::vector<Received> mail;
    std::function<void(wirelace::MailBox*)> onReady;
};

// A central log entry: its attributes by name, in the order they were serialized.
struct LogEntry {
    std::vector<std::pair<std::u16string, std::u16string>> attributes;

    std::u16string operator[](const std::u16string& name) const
    {
        for (const auto& [key, value] : attributes)
            if (key == name)
                return value;
        return u"<absent>";
    }
};

inline LogEntry readLogEntry(const wirelace::ByteArray& body)
{
    wirelace::FSBitInputStream in(&body);
    LogEntry entry;
    const int count = in.readUINT16(16);
    for (int i = 0; i < count; ++i) {
        std::u16string name;
        std::u16string value;
        in.readString(name);
        in.readString(value);
        entry.attributes.emplace_back(name, value);
    }
    return entry;
}

// The collector outside the library: the box "logCentral", whose entries it reads.
class LogCollector : public wirelace::MailBoxOwner {
public:
    LogCollector() : mBox(wirelace::LocalPostOffice::instance().registerMailBox(u"logCentral", this, false, false)) { }

    void mailBoxReady(wirelace::MailBox* box) override { entries.push_back(readLogEntry(box->take()->getBody())); }

    // The entry texts logged under a code location.
    std::vector<std::u16string> textsAt(const std::u16string& codeLocation) const
    {
        std::vector<std::u16string> texts;
        for (const LogEntry& entry : entries)
            if (entry[u"codeLocation"] == codeLocation)
                texts.push_back(entry[u"entryText"]);
        return texts;
    }

    std::vector<LogEntry> entries;

private:
    wirelace::MailBoxRegistration mBox;
};

} // namespace testsupport
