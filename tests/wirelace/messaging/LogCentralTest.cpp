#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "MessagingSandbox.h"
#include "wirelace/core/ByteArray.h"
#include "wirelace/core/FakeClock.h"
#include "wirelace/core/TextConversion.h"
#include "wirelace/messaging/LocalPostOffice.h"
#include "wirelace/messaging/LogCentral.h"
#include "wirelace/messaging/MailBox.h"
#include "wirelace/messaging/Message.h"

using namespace wirelace;

namespace {

class LogCentralTest : public ::testing::Test {
protected:
    std::string logFile() const
    {
        std::ifstream in(sandbox.folder() + "/logfile.txt", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static std::string utf8(const std::u16string& text) { return utf16ToUtf8(text); }

    testsupport::FakeClock clock;
    testsupport::MessagingSandbox sandbox;
};

// A wide string as the entry carries it: its 32-bit byte length, then its UTF-16LE bytes.
std::u16string field(const std::u16string& text)
{
    ByteArray length(4);
    length.putInt32BE(0, static_cast<int32_t>(text.size() * 2));
    return length.toHexString() + (text.empty() ? u"" : ByteArray(text).toHexString());
}

TEST_F(LogCentralTest, EntriesArePostedToTheLogCentralMailbox)
{
    testsupport::LogCollector collector;
    testing::internal::CaptureStdout();
    LogCentral::log(u"a", u"b", 4);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "a: b\n");

    ASSERT_EQ(collector.entries.size(), 1u);
    const std::u16string stamp = LogCentral::timestamp();
    EXPECT_EQ(collector.entries[0][u"timestamp"], stamp);
    // The count 5, then each attribute in its fixed order (not the name order of a string
    // map); the last 8-byte group ends in two bytes of padding.
    const std::u16string expected = u"0005" + field(u"codeLocation") + field(u"a") + field(u"entryText") + field(u"b") +
        field(u"appName") + field(u"the unknown application") + field(u"timestamp") + field(stamp) + field(u"flags") +
        field(u"4") + u"0000";
    EXPECT_EQ(LogCentral::entryBody(u"a", u"b", u"the unknown application", stamp, 4).toHexString(), expected);
    EXPECT_EQ(expected.substr(0, 12), u"000500000018");

    LogCentral::setApplicationName(u"svc");
    LogCentral::log(u"here", u"there", 2);
    EXPECT_EQ(collector.entries[1][u"appName"], u"svc");
    EXPECT_EQ(collector.entries[1][u"flags"], u"2");
}

TEST_F(LogCentralTest, WithoutAPostOfficeEntriesGoToTheFallbackFile)
{
    ASSERT_EQ(LocalPostOffice::existingInstance(), nullptr);
    LogCentral::log(u"a", u"b \u00e9", 4);
    EXPECT_EQ(LocalPostOffice::existingInstance(), nullptr); // the logger never makes one
    const std::string first = "the unknown application,a," + utf8(LogCentral::timestamp()) + ",4,b \xc3\xa9\n";
    EXPECT_EQ(logFile(), first);

    // Once an office exists entries are posted, even with nobody to collect them.
    LocalPostOffice::instance();
    LogCentral::log(u"posted", u"lost", 1);
    EXPECT_EQ(logFile(), first);

    // File mode starts a new file and keeps to it while the office exists.
    LogCentral::useLogFile();
    EXPECT_TRUE(LogCentral::isFileMode());
    EXPECT_EQ(logFile(), "");
    LogCentral::log(u"c", u"d, with a comma", 1);
    EXPECT_EQ(logFile(), "the unknown application,c," + utf8(LogCentral::timestamp()) + ",1,d, with a comma\n");
    LogCentral::useMailbox();
    LogCentral::log(u"e", u"f", 1);
    EXPECT_EQ(logFile().find(",e,"), std::string::npos);
}

TEST_F(LogCentralTest, AFolderThatCannotBeWrittenLosesTheLine)
{
    setDataDriveFolder(narrowToWide(sandbox.folder() + "/missing"));
    LogCentral::log(u"a", u"b", 4); // nothing to report, nothing thrown
    EXPECT_EQ(logFile(), "");
}

TEST_F(LogCentralTest, TimestampsAreLocalTimeWithUnpaddedMilliseconds)
{
    clock.advance(7);
    const std::string stamp = utf8(LogCentral::timestamp());
    EXPECT_TRUE(std::regex_match(stamp, std::regex(R"(\d{4}/\d{2}/\d{2} \d{6}\.7)"))) << stamp;
    clock.advance(120);
    EXPECT_EQ(utf8(LogCentral::timestamp()).substr(stamp.size() - 1), "127");
}

} // namespace
