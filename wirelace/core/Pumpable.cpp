#include "wirelace/core/Pumpable.h"

#include "wirelace/core/ApplicationStation.h"

namespace wirelace {

Pumpable::~Pumpable()
{
    // Whatever a pump loop still lists must not outlive its entry there.
    if (registered)
        ApplicationStation::instance()->removePumpable(this);
}

} // namespace wirelace
