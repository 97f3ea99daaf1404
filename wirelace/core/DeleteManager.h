#pragma once
// Deferred deletion by reference count, so that an object may be destroyed from inside its
// own callbacks and still be valid until the running step ends.
#include <cstdint>

#include "wirelace/core/ScopedHold.h"

namespace wirelace {

class DeleteManager {
public:
    virtual ~DeleteManager();

    // Deletes now when nobody holds a reference, else when the last one is released.
    void requestDelete();
    void release();
    void addReference() { ++mReferenceCount; }
    int32_t referenceCount() const { return mReferenceCount; }

    // Keeps the object alive for a scope; a deletion requested meanwhile happens at its end.
    using Hold = ScopedHold<DeleteManager, &DeleteManager::addReference, &DeleteManager::release>;

protected:
    // Runs just before the object is deleted; may throw (the object is deleted all the same).
    virtual void beforeDelete() { }

    int32_t mReferenceCount = 0;
    bool mDeleteRequested = false;

private:
    void deleteNow();
};

} // namespace wirelace
