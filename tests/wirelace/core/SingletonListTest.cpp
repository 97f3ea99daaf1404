/*
 * Checks how the singleton registry destroys its members and what it refuses. The fixture sets the
 * program's registry aside and installs its own station accessor, so each test works on a fresh
 * registry and then puts the old one back. Test singletons are registered by being constructed,
 * and their destructors write to a shared log whose order is compared with the expected teardown.
 * Callbacks that run after a destruction create new singletons in the middle of a teardown, which
 * is how the limits on it are reached.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ThrownMessage.h"
#include "wirelace/core/FatalError.h"
#include "wirelace/core/Singleton.h"
#include "wirelace/core/SingletonList.h"

using namespace wirelace;
using testsupport::thrownMessage;

namespace {

// Global because the entries come from destructors, when the objects themselves can no longer be
// asked.
std::vector<std::string> gLog;

// A singleton that logs its destruction; onDestroy runs inside destroyInstance.
class LoggedSingleton : public Singleton {
public:
    LoggedSingleton(std::string name, bool early = true) : Singleton(u"test"), mName(std::move(name)), mEarly(early) { }
    ~LoggedSingleton() override { gLog.push_back(mName); }
    void destroyInstance() override
    {
        // Copied to a local first, because the member dies with the object and could not be called
        // after delete this. The callback thus runs when the old singleton is already gone.
        auto onDestroy = mOnDestroy;
        delete this;
        if (onDestroy) {
            onDestroy();
        }
    }
    // True puts the singleton in the first pass; false keeps it until the registered cleanups are
    // done.
    bool isEarlyDestroyable() const override { return mEarly; }

    std::function<void()> mOnDestroy;

private:
    std::string mName;
    bool mEarly;
};

// Not a singleton, so it reaches the log only through registerCleanup and marks the point where
// cleanups run.
struct LoggedObject {
    ~LoggedObject() { gLog.push_back("cleanup"); }
};

LoggedSingleton* gStation = nullptr;

Singleton* stationAccessor()
{
    if (gStation == nullptr) {
        gStation = new LoggedSingleton("station");
        // Clears the pointer once the station is destroyed, so a later call creates a new one
        // instead of returning a dangling pointer.
        gStation->mOnDestroy = [] { gStation = nullptr; };
    }
    return gStation;
}

// Every test tears down a registry of its own, leaving the program's one alone.
class SingletonListTest : public testing::Test {
protected:
    void SetUp() override
    {
        gLog.clear();
        mSavedRegistry = SingletonList::exchangeInstance(nullptr);
        mSavedAccessor = SingletonList::setStationAccessor(&stationAccessor);
    }
    void TearDown() override
    {
        // Must come before the exchange: once the saved registry is back, this call would tear
        // down the program's own.
        SingletonList::instanceOrDestroy(true);
        SingletonList::exchangeInstance(mSavedRegistry);
        SingletonList::setStationAccessor(mSavedAccessor);
    }

    SingletonList* mSavedRegistry = nullptr;
    SingletonList::StationAccessor mSavedAccessor = nullptr;
};

} // namespace

TEST_F(SingletonListTest, TeardownOrder)
{
    new LoggedSingleton("ConfigManager");
    new LoggedSingleton("WinsockSupport", false);
    auto* postOffice = new LoggedSingleton("LocalPostOffice");
    // Destroying the post office brings a newcomer to life: it goes in the same pass.
    postOffice->mOnDestroy = [] { new LoggedSingleton("newcomer"); };

    // The registry is given the addresses of these pointers, so it can delete the object and set
    // the pointer to null.
    static LoggedObject* sharedStream = nullptr;
    static LoggedObject* unusedStream = nullptr;
    sharedStream = new LoggedObject();
    SingletonList::instance().registerCleanup(&sharedStream);
    // Registered twice on purpose: the object must still be deleted once, as the single "cleanup"
    // in the log shows.
    SingletonList::instance().registerCleanup(&sharedStream);
    SingletonList::instance().registerCleanup(&unusedStream); // null: skipped

    SingletonList::destroyAll();
    // The station comes first although no line here creates it: the teardown obtains it through
    // the accessor. Early singletons follow, the newcomer among them, then cleanups, and the late
    // one last.
    EXPECT_EQ(gLog,
              (std::vector<std::string> { "station", "ConfigManager", "LocalPostOffice", "newcomer", "cleanup",
                                          "WinsockSupport" }));
    EXPECT_EQ(sharedStream, nullptr);
    EXPECT_EQ(SingletonList::instance().size(), 0u); // a fresh registry after teardown
}

TEST_F(SingletonListTest, RegistrationRules)
{
    auto* single = new LoggedSingleton("single");
    SingletonList& list = SingletonList::instance();
    EXPECT_TRUE(list.isRegistered(single));
    // A second registration throws and leaves the list as it was, with one entry.
    EXPECT_EQ(thrownMessage<FatalError>([&] { list.registerInstance(single, u"again"); }),
              u"! isRegistered( instance)");
    EXPECT_EQ(list.size(), 1u);

    list.unregisterInstance(single);
    list.unregisterInstance(single); // not listed: nothing happens
    EXPECT_FALSE(list.isRegistered(single));
    delete single;
    EXPECT_EQ(list.size(), 0u);
}

TEST_F(SingletonListTest, SingletonsThatKeepRecreatingEachOtherAreStopped)
{
    static LoggedSingleton* current = nullptr;
    // Static, so the lambda can hand itself on without a capture. Each destruction creates a
    // successor with the same callback, and the first pass would never run dry without its limit.
    static std::function<void()> recreate = [] {
        current = new LoggedSingleton("phoenix");
        current->mOnDestroy = recreate;
    };
    recreate();
    EXPECT_EQ(thrownMessage<FatalError>([] { SingletonList::destroyAll(); }),
              u"unregisterCount <= arbitraryButReasonableUnregisterLimit");
    // The registry is gone all the same; the last phoenix is ours to free.
    delete current;
    EXPECT_EQ(SingletonList::instance().size(), 0u);
}

TEST_F(SingletonListTest, LateSingletonMayNotCreateAnother)
{
    static LoggedSingleton* created = nullptr;
    auto* late = new LoggedSingleton("late", false);
    late->mOnDestroy = [] { created = new LoggedSingleton("created"); };
    // After the late pass the list must be empty, since no further pass would destroy a new entry.
    // The singleton created there survives the exception, so the test deletes it.
    EXPECT_EQ(thrownMessage<FatalError>([] { SingletonList::destroyAll(); }), u"0 ==singletonList.size()");
    delete created;
}
