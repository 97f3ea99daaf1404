/*
 * Runs a stand-alone program from start-up to teardown around one global station. Start-up reads
 * the command line for the program's own settings, gets configuration text from a directory or a
 * file, hands it to ConfigManager and reads the command line again. The loop then gives listed
 * pumpables their turns through one shared cursor, which removal and shutdown reset so that it
 * stays valid. Since a turn can tear the station down, code that pumps or configures takes a Hold,
 * and deletion waits until the last hold is released.
 */
#include "wirelace/core/ApplicationStation.h"

#include <cstdio>
#include <iostream>
#include <vector>

#include "wirelace/core/BuiltInConfigVariables.h"
#include "wirelace/core/Clock.h"
#include "wirelace/core/CommandLineParser.h"
#include "wirelace/core/ConfigManager.h"
#include "wirelace/core/ConfigVariable.h"
#include "wirelace/core/DataDrive.h"
#include "wirelace/core/FatalError.h"
#include "wirelace/core/Pumpable.h"
#include "wirelace/core/SingletonList.h"
#include "wirelace/core/Stopwatch.h"
#include "wirelace/core/TextConversion.h"
#include "wirelace/core/Utf16Bytes.h"
#include "wirelace/messaging/ConfigurationDirectoryClient.h"
#include "wirelace/messaging/DirectoryAddresses.h"
#include "wirelace/messaging/FSConfigurationDirectoryResponseTimeout.h"
#include "wirelace/messaging/LogCentral.h"
#include "wirelace/messaging/VantorClient.h"

namespace wirelace {

namespace {

ApplicationStation* gStation = nullptr;

Singleton* stationAccessor()
{
    return ApplicationStation::instance();
}

// Teardown destroys the station before every other singleton.
const bool gAccessorInstalled = (SingletonList::setStationAccessor(&stationAccessor), true);

void writeLine(std::ostream& out, const std::u16string& text)
{
    out << wideToNarrow(text) << std::endl;
}

} // namespace

ApplicationStation* ApplicationStation::instance()
{
    if (gStation == nullptr)
        gStation = new ApplicationStation();
    return gStation;
}

ApplicationStation* ApplicationStation::existingInstance()
{
    return gStation;
}

ApplicationStation::ApplicationStation() : Singleton(u"ApplicationStation")
{
    (void)gAccessorInstalled;
    // Gives removePumpable a valid iterator to compare with before the first pass has set the
    // cursor.
    mPumpCursor = mPumpList.end();
}

// The pumpables are not owned here: they are only marked as unlisted. Clearing gStation lets a
// later instance() build a new station.
ApplicationStation::~ApplicationStation()
{
    for (Pumpable* pumpable : mPumpList)
        pumpable->registered = false;
    if (gStation == this)
        gStation = nullptr;
}

void ApplicationStation::holdOffDeletion()
{
    ++mHoldOffDeletionCount;
    // The tenth nested hold fails. A pumped object that calls exit from within run already stands
    // on four: run, pumpCycle, pumpAll and exit itself.
    wirelaceAssert(mHoldOffDeletionCount < 10, u"holdOffDeletionCount < 10");
}

void ApplicationStation::allowDeletion()
{
    --mHoldOffDeletionCount;
    wirelaceAssert(mHoldOffDeletionCount >= 0, u"holdOffDeletionCount >= 0");
    if (mHoldOffDeletionCount == 0 && mDeletionRequested)
        delete this;
}

void ApplicationStation::requestDelete()
{
    if (mHoldOffDeletionCount != 0)
        mDeletionRequested = true;
    else
        delete this;
}

// requestDelete comes last because without a hold it deletes this object at once. Under run it
// only sets the flag, and the loop ends because mRunning is false.
void ApplicationStation::destroyInstance()
{
    shutdownAll();
    mRunning = false;
    requestDelete();
}

void ApplicationStation::shutdownAll()
{
    const Hold hold(*this);
    if (mApplication != nullptr) {
        VantorClient* application = mApplication;
        // Cleared before the call, so a nested shutdownAll does not ask the same application
        // twice, and the check at the end of pumpAll finds null.
        mApplication = nullptr;
        application->requestShutdown();
    }
    while (!mPumpList.empty()) {
        Pumpable* first = mPumpList.front();
        first->registered = false;
        if (first->isPumpable())
            first->shutdown(); // may delete it: only its address is used below
        // shutdown may already have unlisted the entry through removePumpable, so it is looked up
        // again by address.
        auto listed = mPumpIndex.find(first);
        if (listed != mPumpIndex.end()) {
            mPumpList.erase(listed->second);
            mPumpIndex.erase(listed);
        }
        // The erased entry may have been the cursor's. Once the list is empty, begin() equals
        // end(), which stops a pass that is still on the stack.
        mPumpCursor = mPumpList.begin();
    }
}

void ApplicationStation::registerApplication(VantorClient* application)
{
    WIRELACE_ASSERT(0 != application);
    mApplication = application;
}

void ApplicationStation::unregisterApplication(VantorClient* application)
{
    // Null is accepted because shutdownAll may have cleared the pointer before the application
    // unregisters; a different application is an error.
    if (mApplication != nullptr)
        wirelaceAssert(mApplication == application, u"ourApplication == application");
    mApplication = nullptr;
}

void ApplicationStation::addPumpable(Pumpable* pumped)
{
    WIRELACE_ASSERT(pumped != 0);
    wirelaceAssert(!hasPumpable(pumped), u"!hasPumpable( pumped)");
    // Inserting leaves the cursor and the stored iterators valid. An entry added during a pass,
    // even by the last pumpable, can still get its turn in that pass.
    mPumpIndex[pumped] = mPumpList.insert(mPumpList.end(), pumped);
    pumped->registered = true;
}

void ApplicationStation::removePumpable(Pumpable* pumpable)
{
    auto listed = mPumpIndex.find(pumpable);
    if (listed != mPumpIndex.end()) {
        // Compared before the erase, which invalidates the iterator. The reset below gives pumpAll
        // a legal position to advance from, or end() if the list is now empty.
        const bool underCursor = listed->second == mPumpCursor;
        mPumpList.erase(listed->second);
        mPumpIndex.erase(listed);
        // A pumpable leaving during its own turn: the pass goes on after the first entry.
        if (underCursor)
            mPumpCursor = mPumpList.begin();
    }
    pumpable->registered = false;
}

bool ApplicationStation::hasPumpable(Pumpable* pumpable) const
{
    return mPumpIndex.count(pumpable) != 0;
}

int32_t ApplicationStation::run()
{
    // The hold ends after the code is taken: it may delete the station.
    const Hold hold(*this);
    wirelaceAssert(!mPumpList.empty(), u"!pumpList.empty()");
    while (mRunning)
        pumpCycle(currentTimeMillis() + 9999);
    return mExitCode;
}

void ApplicationStation::exit(int32_t code)
{
    // The hold keeps this station alive through the teardown, even outside run.
    const Hold hold(*this);
    // The teardown reaches destroyInstance on this station; under the hold that only marks it for
    // deletion, so the members below can still be written.
    SingletonList::destroyAll();
    mRunning = false;
    mExitCode = code;
}

void ApplicationStation::pumpCycle(int64_t deadline)
{
    Stopwatch cycle;
    {
        // This hold may be the last one and delete the station, so the code after the block uses
        // only locals and the global minimumCycleTime.
        const Hold hold(*this);
        pumpAll(deadline);
    }
    // With minimumCycleTime at 7, a pass of 3 ms leaves 4 ms to sleep; one of 9 ms gives -2 and no
    // sleep.
    const int64_t remaining = static_cast<int64_t>(minimumCycleTime.getValue()) - cycle.elapsedMillis();
    if (currentTimeMillis() >= deadline)
        return;
    if (remaining > 0)
        sleepMillis(remaining);
}

void ApplicationStation::pumpAll(int64_t deadline)
{
    VantorClient* application = nullptr;
    {
        const Hold hold(*this);
        mPumpCursor = mPumpList.begin();
        for (;;) {
            // The deadline is checked between turns only, so one long turn can overrun it. The
            // next pass starts from the first entry again.
            if (currentTimeMillis() >= deadline || mPumpCursor == mPumpList.end())
                break;
            (*mPumpCursor)->pump(deadline);
            // A turn that emptied the list leaves the cursor at end(), which must not be advanced.
            if (mPumpCursor != mPumpList.end())
                ++mPumpCursor;
        }
        // Copied while the hold is active, since the station may be gone once the block ends.
        application = mApplication;
    }
    if (application != nullptr && application->isShutdownRequested())
        SingletonList::destroyAll();
}

void ApplicationStation::readCommandLine(int pass, int argc, const char16_t* const* argv)
{
    mCommandLinePass = pass;
    CommandLineParser(this).parse(argc, argv);
}

void ApplicationStation::initialize(int argc, const char16_t* const* argv, const std::u16string& applicationName,
                                    bool useAlternateDirectory, bool connectToDaemon)
{
    const Hold hold(*this);
    mApplicationName = applicationName;
    mConfigurationDirectory = useAlternateDirectory ? alternateDirectoryAddress() : defaultDirectoryAddress();
    // Runs after the defaults are stored so that options can replace them: with
    // "--application-id=NAME" the request below asks for NAME.cfg. The offline name returns before
    // any variable is loaded or checked.
    readCommandLine(1, argc, argv);
    if (mApplicationName == u"--OFFLINE--")
        return;
    ConfigurationDirectoryClient directory(mConfigurationDirectory);
    std::u16string text;
    try {
        text = directory.getConfiguration(mApplicationName + u".cfg");
    } catch (const FSConfigurationDirectoryResponseTimeout&) {
        text.clear(); // no answer in time: go on with no directory values
    }
    // The directory reports an unknown name as a special text, so this test must come before the
    // text is used as configuration.
    if (text == directoryIdNotFound()) {
        writeLine(std::cout, mApplicationName + u": Could not find that application name in ConfigurationDirectory.");
        assertionFailed(text.c_str());
    }
    checkConfigVariables(argc, argv, text, connectToDaemon);
}

void ApplicationStation::useLocalConfiguration(int argc, const char16_t* const* argv,
                                               const std::u16string& applicationName, bool localClient,
                                               bool connectToDaemon)
{
    const Hold hold(*this);
    mApplicationName = applicationName;
    // Stored before the options are read. A directory given there replaces this value but is not
    // contacted, because the text comes from the fixed file.
    mConfigurationDirectory = u"N/A";
    readCommandLine(1, argc, argv);
    const std::u16string text =
        loadConfigFile(onDataDrive(localClient ? u"run/no_configuration_directory/local-client.cfg"
                                               : u"run/no_configuration_directory/quillon.cfg"));
    checkConfigVariables(argc, argv, text, connectToDaemon);
}

void ApplicationStation::checkConfigVariables(int argc, const char16_t* const* argv,
                                              const std::u16string& configurationText, bool connectToDaemon)
{
    ConfigManager& manager = ConfigManager::instance();
    const ConfigManager::VariableSet* referenced = manager.referencedVariables();
    if (referenced != nullptr && !referenced->empty()) {
        std::u16string message = u"ConfigVariables referenced before initialization:";
        for (ConfigVariable* variable : *referenced)
            message += u" " + variable->getName();
        assertionFailed(message.c_str());
    }
    manager.stopReferenceTracking();
    // An empty text (no directory answer) carries no values; it is not a configuration error.
    if (!configurationText.empty())
        manager.loadNoOverride(configurationText);
    // The order sets precedence: the "--config-file" file is loaded over the text above, and the
    // second command line pass comes after both.
    if (!mConfigurationFile.empty())
        manager.loadOverride(loadConfigFile(mConfigurationFile));
    readCommandLine(2, argc, argv);
    if (mApplicationName == u"CentralOfficeDaemon")
        adjustCentralOfficeTransport();
    LogCentral::setApplicationName(mApplicationName);
    const ConfigManager::VariableSet unset = manager.unsetVariables();
    if (!unset.empty()) {
        std::u16string message = u"ConfigVariables not set:";
        for (ConfigVariable* variable : unset)
            message += u" " + variable->getName();
        assertionFailed(message.c_str());
    }
    // The bool parameter hides the method of the same name, hence the explicit this.
    if (connectToDaemon)
        this->connectToDaemon();
}

void ApplicationStation::adjustCentralOfficeTransport()
{
    ConfigStringVariable transport(u"CentralOfficeTransport");
    if (!transport.hasValue())
        return;
    const std::u16string value = transport.getValue();
    const size_t first = value.find(u':');
    const size_t second = first == std::u16string::npos ? first : value.find(u':', first + 1);
    // With fewer than two ':' there is no port part to keep: the value stays as it is.
    if (second == std::u16string::npos)
        return;
    // "tcp:host:5000" has its colons at 3 and 8; the rest from the second one, ":5000", is kept,
    // giving "tcp::5000" with nothing between the colons.
    ConfigManager::instance().setValue(u"CentralOfficeTransport", u"tcp:" + value.substr(second));
}

void ApplicationStation::connectToDaemon()
{
    // No unique name means no link and is not an error. With one, the application must have been
    // registered before start-up gets here.
    if (mApplicationUniqueName.empty())
        return;
    wirelaceAssert(mApplication != nullptr, u"ourApplication != 0");
    mApplication->connect(mApplicationUniqueName);
}

void ApplicationStation::sendAustat(const std::u16string& a, const std::u16string& b)
{
    VantorClient* application = instance()->mApplication;
    wirelaceAssert(application != nullptr, u"ourApplication != 0");
    application->sendAustat(a, b);
}

void ApplicationStation::sendDelstat(const std::u16string& a)
{
    VantorClient* application = instance()->mApplication;
    wirelaceAssert(application != nullptr, u"ourApplication != 0");
    application->sendDelstat(a);
}

std::u16string ApplicationStation::loadConfigFile(const std::u16string& path)
{
    std::FILE* file = std::fopen(wideToNarrow(path).c_str(), "r");
    if (file == nullptr)
        assertionFailed((u"File [" + path + u"] not found.").c_str());
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    std::fclose(file);

    // UTF-16LE is told first: its '<' also begins with the byte '<'.
    if (bytes.size() >= 2 && bytes[0] == '<' && bytes[1] == 0)
        return utf16FromBytes(ByteArray(bytes.data(), static_cast<int32_t>(bytes.size()), false));
    // The very first byte must be '<', so a byte order mark, leading blanks or an empty file end
    // in the error below.
    if (!bytes.empty() && bytes[0] == '<')
        return narrowToWide(std::string(bytes.begin(), bytes.end()));
    assertionFailed((u"File [" + path + u"] is not valid XML.").c_str());
}

void ApplicationStation::processOption(const std::u16string& name, const std::u16string& value)
{
    if (name == u"--application-id")
        mApplicationName = value;
    else if (name == u"--configuration-directory")
        mConfigurationDirectory = value;
    else if (name == u"--config-file")
        mConfigurationFile = value;
    else if (name == u"--application-uname")
        mApplicationUniqueName = value;
    else
        writeLine(std::cerr, u"WARNING: unprocessed command line argument for '" + name + u"'");
}

void ApplicationStation::optionWarning(const std::u16string& message, const std::u16string& argument)
{
    // The same arguments are parsed twice, so these warnings are limited to the first pass.
    if (mCommandLinePass == 1)
        writeLine(std::cerr, u"WARNING: " + message + u" while processing command line argument '" + argument + u"'");
}

} // namespace wirelace
