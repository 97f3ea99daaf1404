#pragma once
// The frame of a stand-alone program built on the library: takes the application's name and
// options from the command line, loads its configuration (from the configuration directory
// or a fixed local file), insists that every configuration variable got a value, and runs
// the loop that pumps every registered Pumpable in turn with a minimum cycle length.
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

#include "wirelace/core/OptionCallback.h"
#include "wirelace/core/ScopedHold.h"
#include "wirelace/core/Singleton.h"

namespace wirelace {

class Pumpable;
class VantorClient;

class ApplicationStation : public OptionCallback, public Singleton {
public:
    // The station, created on first use.
    static ApplicationStation* instance();
    // The station if it exists; never creates it.
    static ApplicationStation* existingInstance();

    // Holds keep the station alive while it pumps or configures; they nest up to nine deep.
    void holdOffDeletion();
    void allowDeletion();
    // One hold for the length of a scope.
    using Hold =
        ScopedHold<ApplicationStation, &ApplicationStation::holdOffDeletion, &ApplicationStation::allowDeletion>;
    // Deletes the station now, or at the last allowDeletion while a hold is active.
    void requestDelete();
    void destroyInstance() override;
    bool isEarlyDestroyable() const override { return true; }
    // Tells the registered application to shut down, then shuts down and unlists every pumpable.
    void shutdownAll();

    // The application object whose shutdown flag the loop watches; it also carries the
    // link to the local daemon.
    void registerApplication(VantorClient* application);
    void unregisterApplication(VantorClient* application);
    VantorClient* getApplication() const { return mApplication; }

    std::u16string getApplicationName() const { return mApplicationName; }
    std::u16string getApplicationUniqueName() const { return mApplicationUniqueName; }
    std::u16string getConfigurationDirectory() const { return mConfigurationDirectory; }
    std::u16string getConfigurationFile() const { return mConfigurationFile; }

    void addPumpable(Pumpable* pumped);
    void removePumpable(Pumpable* pumpable);
    bool hasPumpable(Pumpable* pumpable) const;
    size_t pumpableCount() const { return mPumpList.size(); }

    // Pumps until exit or teardown; returns the exit code (42 unless exit set another).
    int32_t run();
    // Tears every singleton down and ends the loop; meant for a pumped object's turn.
    void exit(int32_t code);
    bool isRunning() const { return mRunning; }

    // One cycle: a pass, then a sleep up to the minimum cycle time.
    void pumpCycle(int64_t deadline);
    // One turn for every pumpable in registration order, until the deadline.
    void pumpAll(int64_t deadline);

    // Start-up through the configuration directory. The application name "--OFFLINE--"
    // (given or set by "--application-id") skips the configuration altogether.
    void initialize(int argc, const char16_t* const* argv, const std::u16string& applicationName,
                    bool useAlternateDirectory, bool connectToDaemon);
    // Start-up from the fixed local file ("local-client.cfg" or "quillon.cfg" under the data
    // drive's "run/no_configuration_directory/").
    void useLocalConfiguration(int argc, const char16_t* const* argv, const std::u16string& applicationName,
                               bool localClient, bool connectToDaemon);
    // Loads the configuration text (and the "--config-file" file over it), reads the command
    // line again and insists that every variable has a value.
    void checkConfigVariables(int argc, const char16_t* const* argv, const std::u16string& configurationText,
                              bool connectToDaemon);
    void connectToDaemon();
    static void sendAustat(const std::u16string& a, const std::u16string& b);
    static void sendDelstat(const std::u16string& a);

    // A configuration file's text: 8-bit text when it starts with '<', UTF-16LE when its first
    // code unit is '<'; anything else is a fatal error.
    static std::u16string loadConfigFile(const std::u16string& path);

    void processOption(const std::u16string& name, const std::u16string& value) override;
    void optionWarning(const std::u16string& message, const std::u16string& argument) override;

private:
    using PumpList = std::list<Pumpable*>;

    ApplicationStation();
    ~ApplicationStation() override;

    void readCommandLine(int pass, int argc, const char16_t* const* argv);
    void adjustCentralOfficeTransport();

    bool mRunning = true;
    VantorClient* mApplication = nullptr;
    PumpList mPumpList;
    // Where each listed pumpable sits, so that listing thousands stays cheap.
    std::unordered_map<Pumpable*, PumpList::iterator> mPumpIndex;
    PumpList::iterator mPumpCursor;
    int32_t mExitCode = 42;
    std::u16string mApplicationName = u"UnsetApplicationName";
    std::u16string mApplicationUniqueName;
    std::u16string mConfigurationDirectory;
    std::u16string mConfigurationFile;
    int32_t mHoldOffDeletionCount = 0;
    bool mDeletionRequested = false;
    int32_t mCommandLinePass = 1;
};

} // namespace wirelace
