/*
 * Exercises the application station, a singleton, from reading options and configuration through
 * pumping registered objects to its own deferred deletion. For each test the fixture destroys any
 * station and configuration manager left over, points the data drive to a temporary folder and
 * fetches a new station. Tests write the files they need into that folder, and configuration
 * variables then show what was loaded. Some tests destroy the configuration manager midway to
 * start again without earlier values. Where the station is expected to go away, the checks use the
 * static existingInstance, because the fixture's own pointer is not cleared.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "FakeClock.h"
#include "support/StationArguments.h"
#include "support/ThrownMessage.h"
#include "wirelace/core/ApplicationStation.h"
#include "wirelace/core/BuiltInConfigVariables.h"
#include "wirelace/core/Clock.h"
#include "wirelace/core/ConfigManager.h"
#include "wirelace/core/ConfigVariable.h"
#include "wirelace/core/DataDrive.h"
#include "wirelace/core/FatalError.h"
#include "wirelace/core/Pumpable.h"
#include "wirelace/core/TextConversion.h"
#include "wirelace/messaging/LogCentral.h"
#include "wirelace/messaging/VantorClient.h"

using namespace wirelace;
using testsupport::thrownMessage;
namespace fs = std::filesystem;

namespace {

// Counts its turns; can act during a turn.
class CountingPumpable : public Pumpable {
public:
    void shutdown() override { ++shutdowns; }
    // Counts before calling onPump, so the callback sees the number of the current turn.
    void pump(int64_t) override
    {
        ++pumps;
        if (onPump)
            onPump();
    }

    int pumps = 0;
    int shutdowns = 0;
    std::function<void()> onPump;
};

using Arguments = testsupport::StationArguments;

// Creates missing parent folders, so a test can name a nested path directly. Binary mode and an
// explicit size keep the zero bytes of UTF-16 text.
void writeFile(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

std::u16string wide(const fs::path& path)
{
    return narrowToWide(path.string());
}

// Every test gets a new station, an empty configuration manager and its own data drive.
class StationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset();
        // The process id keeps test processes that run at the same time out of each other's files.
        drive = fs::temp_directory_path() / ("station-test-" + std::to_string(::getpid()));
        fs::create_directories(drive);
        setDataDriveFolder(wide(drive));
        station = ApplicationStation::instance();
    }
    void TearDown() override
    {
        reset();
        fs::remove_all(drive);
    }
    // Asks whether each object exists first, so that none is created merely to be destroyed. A
    // test may already have deleted the station, and then that half does nothing.
    static void reset()
    {
        if (ApplicationStation* old = ApplicationStation::existingInstance())
            old->destroyInstance();
        if (ConfigManager::exists())
            ConfigManager::instance().destroyInstance();
    }

    fs::path drive;
    // Not owned here, and left dangling once a test has made the station delete itself.
    ApplicationStation* station = nullptr;
};

TEST_F(StationTest, OptionsAndTheirWarnings)
{
    writeFile(drive / "run/no_configuration_directory/quillon.cfg", "<config><greeting>hello</greeting></config>");
    writeFile(drive / "override.cfg", "<config><greeting>bye</greeting></config>");
    // Declared before the configuration is loaded and read after it, so the value must reach a
    // variable that already exists.
    ConfigStringVariable greeting(u"greeting");
    const Arguments arguments { u"--application-id=echo",
                                u"--configuration-directory=tcp:dir:1",
                                u"--config-file=" + wide(drive / "override.cfg"),
                                u"--application-uname=echo-1",
                                u"--verbose",
                                u"=oops" };

    testing::internal::CaptureStderr();
    // The name given here is expected to lose to --application-id, which makes the application
    // echo.
    station->useLocalConfiguration(arguments.count(), arguments.vector(), u"given", false, false);
    const std::string warnings = testing::internal::GetCapturedStderr();

    EXPECT_EQ(station->getApplicationName(), u"echo");
    EXPECT_EQ(station->getConfigurationDirectory(), u"tcp:dir:1");
    EXPECT_EQ(station->getApplicationUniqueName(), u"echo-1");
    EXPECT_EQ(greeting.getValue(), u"bye") << "the --config-file values replace the others";
    EXPECT_EQ(LogCentral::getApplicationName(), u"echo");
    // Unknown names are reported by both readings of the command line, the unnamed value once.
    EXPECT_EQ(warnings,
              "WARNING: unprocessed command line argument for '--verbose'\n"
              "WARNING: missing left-hand option while processing command line argument '=oops'\n"
              "WARNING: unprocessed command line argument for '--verbose'\n");
}

TEST_F(StationTest, LocalConfigurationFiles)
{
    ConfigStringVariable greeting(u"greeting");
    std::string utf16;
    // Writes each unit low byte first with no byte order mark, so < becomes 3C 00 and U+00E9
    // becomes E9 00. The loader has to recognise the encoding from the content.
    for (char16_t unit : std::u16string(u"<c><greeting>\u00E9</greeting></c>")) {
        utf16.push_back(static_cast<char>(unit & 0xFF));
        utf16.push_back(static_cast<char>(unit >> 8));
    }
    writeFile(drive / "run/no_configuration_directory/local-client.cfg", utf16);
    // Without arguments there is no directory option, and the directory then reads N/A.
    station->useLocalConfiguration(0, nullptr, u"app", true, false);
    EXPECT_EQ(greeting.getValue(), u"\u00E9") << "a file in UTF-16LE";
    EXPECT_EQ(station->getConfigurationDirectory(), u"N/A");

    struct Case {
        std::string name;
        std::string bytes; // none: the file is missing
        std::u16string expected;
    };
    const std::u16string folder = wide(drive) + u"/";
    const Case cases[] = {
        { "narrow.cfg", "<c><g>x</g></c>", u"<c><g>x</g></c>" },
        { "bom.cfg", "\xFF\xFE<\0c\0>\0", u"File [" + folder + u"bom.cfg] is not valid XML." },
        { "empty.cfg", "", u"File [" + folder + u"empty.cfg] is not valid XML." },
        { "text.cfg", "greeting=1", u"File [" + folder + u"text.cfg] is not valid XML." },
        { "missing.cfg", "-", u"File [" + folder + u"missing.cfg] not found." },
    };
    for (const Case& c : cases) {
        // A lone dash means that no file is written, so loading must say not found and not
        // complain about the XML.
        if (c.bytes != "-")
            writeFile(drive / c.name, c.bytes);
        std::u16string result;
        try {
            result = ApplicationStation::loadConfigFile(folder + narrowToWide(c.name));
        } catch (const FatalError& error) {
            // The error text takes the place of the content, so one comparison below serves both
            // outcomes.
            result = error.getMessage();
        }
        EXPECT_EQ(result, c.expected) << c.name;
    }
}

TEST_F(StationTest, ConfigurationChecks)
{
    // A variable read before the configuration was loaded.
    defaultHeartBeatMillis.getValue();
    EXPECT_EQ(thrownMessage<FatalError>([&] { station->checkConfigVariables(0, nullptr, u"", false); }),
              u"ConfigVariables referenced before initialization: defaultHeartBeatMillis");
    // Drops the record of the early read, which would otherwise make the next check fail for the
    // wrong reason.
    ConfigManager::instance().destroyInstance();

    // A variable that nothing gave a value.
    {
        // The inner block ends this variable's life before the manager is destroyed; the same name
        // is declared again for the offline case.
        ConfigStringVariable unset(u"unsetName");
        EXPECT_EQ(thrownMessage<FatalError>([&] { station->checkConfigVariables(0, nullptr, u"<c></c>", false); }),
                  u"ConfigVariables not set: unsetName");
    }
    ConfigManager::instance().destroyInstance();

    // "--OFFLINE--" skips the directory and every check.
    ConfigStringVariable unset(u"unsetName");
    const Arguments offline { u"--application-id=--OFFLINE--" };
    // unsetName still has no value, and the check above throws for that, so returning normally
    // shows that the checks were skipped. The option also wins over the name app.
    station->initialize(offline.count(), offline.vector(), u"app", false, false);
    EXPECT_EQ(station->getApplicationName(), u"--OFFLINE--");
}

TEST_F(StationTest, CentralOfficeDaemonListensOnItsPortOnly)
{
    struct Case {
        std::u16string value;
        std::u16string expected;
    };
    // The part up to the first colon becomes tcp, the host between the first two colons is
    // emptied, and the rest is kept. So udp:a:b:c loses udp and a and becomes tcp::b:c.
    const Case cases[] = {
        { u"tcp:office.example:5000", u"tcp::5000" },
        { u"udp:a:b:c", u"tcp::b:c" },
        { u"tcp:nohost", u"tcp:nohost" }, // fewer than two ':' stays as it is
    };
    // This application id is what selects the rewriting of the transport.
    const Arguments daemon { u"--application-id=CentralOfficeDaemon" };
    for (const Case& c : cases) {
        ConfigStringVariable transport(u"CentralOfficeTransport");
        station->checkConfigVariables(daemon.count(), daemon.vector(),
                                      u"<c><CentralOfficeTransport>" + c.value + u"</CentralOfficeTransport></c>",
                                      false);
        EXPECT_EQ(transport.getValue(), c.expected);
        // Each case loads its own value for the same variable, so the manager starts again without
        // the previous one.
        ConfigManager::instance().destroyInstance();
    }
}

TEST_F(StationTest, HoldsAndDeferredDeletion)
{
    // Nine holds are accepted and the tenth throws, yet it still counts, leaving the count at 10.
    for (int i = 0; i < 9; ++i)
        station->holdOffDeletion();
    EXPECT_EQ(thrownMessage<FatalError>([&] { station->holdOffDeletion(); }), u"holdOffDeletionCount < 10");
    // Ten releases bring the count from 10 to 0; had the failed hold not counted, the last of them
    // would throw. The eleventh goes to -1 and throws, and the hold after it brings the count back
    // to 0.
    for (int i = 0; i < 10; ++i)
        station->allowDeletion();
    EXPECT_EQ(thrownMessage<FatalError>([&] { station->allowDeletion(); }), u"holdOffDeletionCount >= 0");
    station->holdOffDeletion(); // back to no hold

    station->holdOffDeletion();
    station->holdOffDeletion();
    // With two holds the request is merely remembered. The first release leaves one hold, and the
    // second reaches zero and deletes the station.
    station->requestDelete();
    station->allowDeletion();
    EXPECT_EQ(ApplicationStation::existingInstance(), station) << "still held";
    station->allowDeletion();
    EXPECT_EQ(ApplicationStation::existingInstance(), nullptr);
}

TEST_F(StationTest, PumpLoopRunsUntilExit)
{
    // Running with nothing to pump is refused, as the loop would have no work and nothing to end
    // it from a turn.
    EXPECT_EQ(thrownMessage<FatalError>([&] { station->run(); }), u"!pumpList.empty()");

    CountingPumpable first, second, third;
    station->addPumpable(&first);
    station->addPumpable(&second);
    station->addPumpable(&third);
    EXPECT_TRUE(second.registered);
    // Adding the same object twice is an error, not a silent repeat.
    EXPECT_EQ(thrownMessage<FatalError>([&] { station->addPumpable(&second); }), u"!hasPumpable( pumped)");

    // One pumpable leaves during its own turn; the pass goes on safely.
    second.onPump = [&] { station->removePumpable(&second); };
    // The deadline is far enough away that the pass is not cut short and reaches all three.
    station->pumpAll(currentTimeMillis() + 9999);
    EXPECT_FALSE(second.registered);
    EXPECT_EQ(station->pumpableCount(), 2u);
    // One turn each: removing the second in the middle of the pass neither skips a neighbour nor
    // pumps it twice.
    EXPECT_EQ(first.pumps + third.pumps, 2);

    // The pass above already gave the third one turn, so the exit comes in the second pass of run.
    third.onPump = [&] {
        if (third.pumps == 3)
            station->exit(5);
    };
    // The code given to exit becomes the result of run. The station no longer exists afterwards,
    // so only the pumpables and existingInstance are examined.
    EXPECT_EQ(station->run(), 5);
    EXPECT_EQ(ApplicationStation::existingInstance(), nullptr) << "exit tears the station down";
    EXPECT_EQ(first.shutdowns, 1);
    EXPECT_FALSE(first.registered);
}

TEST_F(StationTest, ACycleLastsAtLeastTheMinimumCycleTime)
{
    // Time moves by advance and sleeps are collected in slept, so the exact waits can be compared
    // without real delays.
    testsupport::FakeClock clock;
    CountingPumpable pumped;
    station->addPumpable(&pumped);
    struct Case {
        int64_t passMillis;
        std::vector<int64_t> slept;
    };
    // minimumCycleTime is 7 by default.
    const Case cases[] = { { 2, { 5 } }, { 6, { 1 } }, { 7, {} }, { 30, {} } };
    // The sleep fills the cycle up to 7 ms: a pass of 2 leaves 5 and a pass of 6 leaves 1. At 7 or
    // more nothing is left, and no sleep of zero is recorded either.
    for (const Case& c : cases) {
        pumped.onPump = [&] { clock.advance(c.passMillis); };
        clock.slept.clear();
        station->pumpCycle(currentTimeMillis() + 9999);
        EXPECT_EQ(clock.slept, c.slept) << "a pass of " << c.passMillis << " ms";
    }
    // A pass that runs past the deadline returns at once.
    pumped.onPump = [&] { clock.advance(2); };
    clock.slept.clear();
    // The pass takes 2 ms with the deadline 1 ms away, so the 5 ms that would complete the cycle
    // are not slept.
    station->pumpCycle(currentTimeMillis() + 1);
    EXPECT_TRUE(clock.slept.empty());
    // The station outlives this test body, so the local pumpable is taken out before it goes away.
    station->removePumpable(&pumped);
}

TEST_F(StationTest, ThousandsOfPumpables)
{
    // Sized once and never grown, because the station holds the addresses of the elements.
    std::vector<CountingPumpable> many(5000);
    for (CountingPumpable& pumpable : many)
        station->addPumpable(&pumpable);
    station->pumpAll(currentTimeMillis() + 100000);
    // Removes the even positions, 2500 of the 5000, so element 0 is gone while 1 and 4999 stay.
    for (size_t i = 0; i < many.size(); i += 2)
        station->removePumpable(&many[i]);
    EXPECT_EQ(station->pumpableCount(), 2500u);
    EXPECT_FALSE(station->hasPumpable(&many[0]));
    EXPECT_TRUE(station->hasPumpable(&many[1]));
    EXPECT_EQ(many[4999].pumps, 1);
    // Destroys the elements while 2500 of them are still registered and the station is alive, so
    // their destructors have to unregister them.
    many.clear();
    EXPECT_EQ(station->pumpableCount(), 0u) << "a deleted pumpable leaves the list";
}

TEST_F(StationTest, ApplicationShutdownTearsEverythingDown)
{
    VantorClient application;
    // Without a registered application the static senders have nothing to send through, and this
    // one throws.
    EXPECT_EQ(thrownMessage<FatalError>([&] { ApplicationStation::sendDelstat(u"x"); }), u"ourApplication != 0");
    station->registerApplication(&application);
    ApplicationStation::sendAustat(u"a", u"b"); // not connected: nothing is sent
    CountingPumpable pumped;
    station->addPumpable(&pumped);
    // The capture covers both the request and the pass that follows, so the expected text counts
    // the lines of both together.
    testing::internal::CaptureStderr();
    application.requestShutdown();
    // The request is acted on during a pass, which ends with the station gone and the remaining
    // pumpable shut down exactly once.
    station->pumpAll(currentTimeMillis() + 9999);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Got Shutdown call from somewhere.\nGot Shutdown call from somewhere.\n");
    EXPECT_EQ(ApplicationStation::existingInstance(), nullptr);
    EXPECT_EQ(pumped.shutdowns, 1);
}

} // namespace
