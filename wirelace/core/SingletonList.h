#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace wirelace {

class Singleton;

// The registry of singletons. It is created on first use, so singletons built during
// static initialisation find it whatever the order of the files. Teardown destroys the
// application station first, then every early-destroyable singleton in registration
// order, then the heap objects of the cleanup slots, and last the singletons that must
// outlive the others.
class SingletonList {
public:
    SingletonList(const SingletonList&) = delete;
    SingletonList& operator=(const SingletonList&) = delete;

    // The registry, created on first use (also after destroyAll).
    static SingletonList& instance();
    // false: get or create; true: delete the registry and forget it (returns null).
    static SingletonList* instanceOrDestroy(bool destroy);
    // Tears every listed singleton down, then deletes the registry, even when a
    // failed assertion escapes the teardown.
    static void destroyAll();

    // The function that yields the application station, creating it if needed, so that
    // teardown can destroy it first. Returns the function it replaces.
    using StationAccessor = Singleton* (*)();
    static StationAccessor setStationAccessor(StationAccessor accessor);

    // Puts another registry in place of the current one (null: none), returning the
    // current one; lets tests tear down a registry of their own.
    static SingletonList* exchangeInstance(SingletonList* replacement);

    void registerInstance(Singleton* instance, const std::u16string& name);
    // Removes every occurrence; an object that is not listed is ignored.
    void unregisterInstance(Singleton* instance);
    bool isRegistered(const Singleton* instance) const;
    size_t size() const { return mSingletons.size(); }

    // Teardown deletes the object *slot holds (if any) and sets *slot to null.
    template <class T>
    void registerCleanup(T** slot)
    {
        addCleanupSlot(slot, [slot] {
            T* object = *slot;
            *slot = nullptr;
            delete object;
        });
    }

private:
    struct CleanupSlot {
        const void* address;
        std::function<void()> free;
    };

    SingletonList() = default;
    ~SingletonList() = default;

    void addCleanupSlot(const void* address, std::function<void()> free);
    void unregisterAll();

    std::vector<Singleton*> mSingletons;
    std::vector<CleanupSlot> mCleanupSlots;
};

} // namespace wirelace
