/*
 * Keeps the registry behind one plain pointer and runs the teardown. destroyAll has unregisterAll
 * empty the registry, then deletes it; a later instance() call starts an empty one. The station
 * accessor lives outside the registry and so survives its deletion. Nothing here locks, so callers
 * must not use the registry from several threads at once.
 */
#include "wirelace/core/SingletonList.h"

#include <algorithm>

#include "wirelace/core/FatalError.h"
#include "wirelace/core/Singleton.h"

namespace wirelace {

namespace {

// Plain pointers, constant-initialised: valid before any static constructor runs.
SingletonList* gRegistry = nullptr;
SingletonList::StationAccessor gStationAccessor = nullptr;

} // namespace

SingletonList& SingletonList::instance()
{
    return *instanceOrDestroy(false);
}

SingletonList* SingletonList::instanceOrDestroy(bool destroy)
{
    if (destroy) {
        delete gRegistry;
        gRegistry = nullptr;
        return nullptr;
    }
    if (gRegistry == nullptr) {
        gRegistry = new SingletonList();
    }
    return gRegistry;
}

void SingletonList::destroyAll()
{
    try {
        instance().unregisterAll();
    } catch (...) {
        // Singletons still listed are forgotten here without being destroyed, and the next use
        // starts with a new registry.
        instanceOrDestroy(true);
        throw;
    }
    instanceOrDestroy(true);
}

SingletonList::StationAccessor SingletonList::setStationAccessor(StationAccessor accessor)
{
    StationAccessor previous = gStationAccessor;
    gStationAccessor = accessor;
    return previous;
}

// Ownership moves both ways: the caller now holds the returned registry, and the replacement will
// be deleted by destroyAll.
SingletonList* SingletonList::exchangeInstance(SingletonList* replacement)
{
    SingletonList* previous = gRegistry;
    gRegistry = replacement;
    return previous;
}

void SingletonList::registerInstance(Singleton* instance, const std::u16string& /*name*/)
{
    // A second entry would make teardown call destroyInstance again on an object already deleted.
    wirelaceAssert(!isRegistered(instance), u"! isRegistered( instance)");
    mSingletons.push_back(instance);
}

void SingletonList::unregisterInstance(Singleton* instance)
{
    mSingletons.erase(std::remove(mSingletons.begin(), mSingletons.end(), instance), mSingletons.end());
}

bool SingletonList::isRegistered(const Singleton* instance) const
{
    return std::find(mSingletons.begin(), mSingletons.end(), instance) != mSingletons.end();
}

void SingletonList::addCleanupSlot(const void* address, std::function<void()> free)
{
    // Slots are keyed by address, so registering one again keeps the first entry and its function.
    auto listed = std::find_if(mCleanupSlots.begin(), mCleanupSlots.end(),
                               [address](const CleanupSlot& slot) { return slot.address == address; });
    if (listed == mCleanupSlots.end()) {
        mCleanupSlots.push_back(CleanupSlot { address, std::move(free) });
    }
}

void SingletonList::unregisterAll()
{
    // Bounds the loop below in case destroyed singletons keep registering new ones. With 5 listed
    // at the start, the limit is 20.
    const size_t arbitraryButReasonableUnregisterLimit = 2 * mSingletons.size() + 10;
    size_t unregisterCount = 0;

    if (gStationAccessor != nullptr) {
        Singleton* station = gStationAccessor();
        if (station != nullptr) {
            // The accessor may just have created and listed the station, so it is unlisted before
            // the loop can meet it.
            unregisterInstance(station);
            station->destroyInstance();
        }
    }

    // Destroying one singleton may register others; they join the end and go in this pass.
    std::vector<Singleton*> deferred;
    while (!mSingletons.empty()) {
        ++unregisterCount;
        WIRELACE_ASSERT(unregisterCount <= arbitraryButReasonableUnregisterLimit);
        Singleton* first = mSingletons.front();
        // Unlisted before destruction, because destroyInstance may itself change the vector; no
        // iterator is held across that call.
        mSingletons.erase(mSingletons.begin());
        if (first->isEarlyDestroyable()) {
            first->destroyInstance();
        } else {
            deferred.push_back(first);
        }
    }

    std::vector<CleanupSlot> slots;
    // Swapped out first, so a slot function that registers another slot does not alter the vector
    // being walked.
    slots.swap(mCleanupSlots);
    for (CleanupSlot& slot : slots) {
        slot.free();
    }

    while (!deferred.empty()) {
        Singleton* late = deferred.front();
        deferred.erase(deferred.begin());
        late->destroyInstance();
        // A singleton that must outlive the others may not bring new ones to life.
        wirelaceAssert(mSingletons.empty(), u"0 ==singletonList.size()");
    }
}

} // namespace wirelace
