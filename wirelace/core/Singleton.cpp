/*
 * Ties an object's place in the SingletonList to its lifetime.
 */
#include "wirelace/core/Singleton.h"

#include "wirelace/core/SingletonList.h"

namespace wirelace {

Singleton::Singleton(const std::u16string& name)
{
    SingletonList::instance().registerInstance(this, name);
}

Singleton::~Singleton()
{
    SingletonList& list = SingletonList::instance();
    // Teardown unlists an object before destroying it, so it may be gone from the list already.
    if (list.isRegistered(this)) {
        list.unregisterInstance(this);
    }
}

} // namespace wirelace
