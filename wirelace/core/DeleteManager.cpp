/*
 * Deletes a heap object once a deletion was requested and its count is zero, whichever comes last.
 * After requestDelete() or release() the object may be gone, so callers must not touch it without
 * a reference of their own.
 */
#include "wirelace/core/DeleteManager.h"

#include "wirelace/core/FatalError.h"

namespace wirelace {

DeleteManager::~DeleteManager() = default;

void DeleteManager::requestDelete()
{
    mDeleteRequested = true;
    if (mReferenceCount == 0)
        deleteNow();
}

void DeleteManager::release()
{
    --mReferenceCount;
    WIRELACE_ASSERT(mReferenceCount >= 0);
    if (mReferenceCount == 0 && mDeleteRequested)
        deleteNow();
}

void DeleteManager::deleteNow()
{
    mReferenceCount = -1000; // no second deletion from inside beforeDelete
    try {
        beforeDelete();
    } catch (...) {
        delete this;
        throw;
    }
    delete this;
}

} // namespace wirelace
