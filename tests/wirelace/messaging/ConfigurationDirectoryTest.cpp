#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DirectoryStandIn.h"
#include "support/StationArguments.h"
#include "support/ThrownMessage.h"
#include "wirelace/core/ApplicationStation.h"
#include "wirelace/core/ConfigManager.h"
#include "wirelace/core/ConfigVariable.h"
#include "wirelace/core/FatalError.h"
#include "wirelace/messaging/ConfigurationDirectoryClient.h"
#include "wirelace/messaging/DirectoryAddresses.h"
#include "wirelace/messaging/FSConfigurationDirectoryResponseTimeout.h"
#include "wirelace/messaging/FSConnectionFailedException.h"

using namespace wirelace;
using testsupport::DirectoryStandIn;
using testsupport::StationArguments;
using testsupport::thrownMessage;

namespace {

// The directory's waits are cut short, so that "no answer" costs a moment, not 15 seconds.
class DirectoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The setter returns the limit it replaces. TearDown puts that back, or later tests in the
        // process would keep the 400 ms.
        mSavedLimit = ConfigurationDirectoryClient::setWaitLimitMillis(400);
        reset();
    }
    void TearDown() override
    {
        reset();
        ConfigurationDirectoryClient::setWaitLimitMillis(mSavedLimit);
    }
    // Each singleton is looked for before it is fetched, so a test that made neither of them does
    // not create one here just to destroy it.
    static void reset()
    {
        if (ApplicationStation* old = ApplicationStation::existingInstance())
            old->destroyInstance();
        if (ConfigManager::exists())
            ConfigManager::instance().destroyInstance();
    }

    static DirectoryStandIn::Answer replies(std::vector<std::string> frames)
    {
        return [frames](const std::string&) { return frames; };
    }

private:
    int64_t mSavedLimit = 0;
};

TEST_F(DirectoryTest, RequestAndReplyInEitherTextForm)
{
    EXPECT_EQ(defaultDirectoryAddress(), u"tcp:localhost:10101");
    EXPECT_EQ(alternateDirectoryAddress(), u"tcp:localhost:20202");

    DirectoryStandIn directory([](const std::string& request) {
        // The second request is answered in narrow text; the client reads both forms.
        if (request == DirectoryStandIn::utf16(u"GET\tx"))
            return std::vector<std::string> { DirectoryStandIn::utf16(u"<c>\u00E9</c>") };
        return std::vector<std::string> { "<c>narrow</c>" };
    });
    ConfigurationDirectoryClient client(directory.address());
    EXPECT_EQ(client.getConfiguration(u"x"), u"<c>\u00E9</c>");
    // The length 10 is needed: the text has a zero after each letter, and without a length the
    // string would end after "G".
    EXPECT_EQ(directory.requests(), (std::vector<std::string> { std::string("G\0E\0T\0\t\0x\0", 10) }));
    EXPECT_EQ(client.getConfiguration(u"other.cfg"), u"<c>narrow</c>");
    EXPECT_EQ(thrownMessage<FatalError>([&] { client.sendRequest(u""); }), u"ID != FS_T(\"\")");
    EXPECT_EQ(directory.requests().size(), 2u) << "nothing is sent for an empty id";
}

TEST_F(DirectoryTest, SecondReplyIsDroppedNotFatal)
{
    int asked = 0;
    DirectoryStandIn directory([&asked](const std::string&) {
        ++asked;
        return asked == 1 ? std::vector<std::string> { "one", "two" } : std::vector<std::string> { "three" };
    });
    ConfigurationDirectoryClient client(directory.address());
    EXPECT_EQ(client.getConfiguration(u"a"), u"one");
    EXPECT_EQ(client.getConfiguration(u"b"), u"three") << "the dropped extra reply must not answer the next request";
}

TEST_F(DirectoryTest, SilenceAndUnreachableDirectory)
{
    DirectoryStandIn silent(replies({}));
    ConfigurationDirectoryClient client(silent.address());
    EXPECT_EQ(thrownMessage<FSConfigurationDirectoryResponseTimeout>([&] { client.getConfiguration(u"a"); }),
              u"Time out receiving response for configuration data request");

    // A port that nobody listens on.
    std::u16string closedAddress;
    {
        // The system picks a free port, and the destructor closes the listener at the end of this
        // scope. Only the address is kept, and connecting to it then fails.
        DirectoryStandIn gone(replies({}));
        closedAddress = gone.address();
    }
    EXPECT_EQ(thrownMessage<FSConnectionFailedException>([&] { ConfigurationDirectoryClient refused(closedAddress); }),
              u"failed to connect to service directory at " + closedAddress);
}

TEST_F(DirectoryTest, StationTakesItsConfigurationFromTheDirectory)
{
    DirectoryStandIn directory(replies({ DirectoryStandIn::utf16(u"<config><greeting>hi</greeting></config>") }));
    // The variable exists before the station loads anything, yet reads "hi" afterwards.
    ConfigStringVariable greeting(u"greeting");
    const StationArguments arguments { u"--configuration-directory=" + directory.address(), u"--application-id=echo" };
    ApplicationStation::instance()->initialize(arguments.count(), arguments.vector(), u"given", false, false);
    EXPECT_EQ(greeting.getValue(), u"hi");
    // The id from the command line wins over the name "given", and ".cfg" is added to it for the
    // request.
    EXPECT_EQ(directory.requests(), (std::vector<std::string> { DirectoryStandIn::utf16(u"GET\techo.cfg") }));
}

TEST_F(DirectoryTest, StationWithAnUnknownIdOrNoAnswer)
{
    {
        DirectoryStandIn directory(replies({ "ID NOT FOUND" }));
        // With no application id among the arguments, the name passed to initialize, "ghost", is
        // the one looked up.
        const StationArguments arguments { u"--configuration-directory=" + directory.address() };
        testing::internal::CaptureStdout();
        const std::u16string failure = thrownMessage<FatalError>([&] {
            ApplicationStation::instance()->initialize(arguments.count(), arguments.vector(), u"ghost", false, false);
        });
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "ghost: Could not find that application name in ConfigurationDirectory.\n");
        EXPECT_EQ(failure, u"ID NOT FOUND");
    }
    // The failed start-up has already made a station, and the second half needs a new one.
    reset();
    {
        // No answer in time: the start-up goes on with no directory values.
        DirectoryStandIn silent(replies({}));
        ConfigStringVariable greeting(u"greeting");
        // Set before the start-up, so the check below shows that a directory that stays silent
        // leaves local values alone.
        ConfigManager::instance().setValue(u"greeting", u"local");
        const StationArguments arguments { u"--configuration-directory=" + silent.address() };
        ApplicationStation::instance()->initialize(arguments.count(), arguments.vector(), u"quiet", false, false);
        EXPECT_EQ(greeting.getValue(), u"local");
    }
}

} // namespace
