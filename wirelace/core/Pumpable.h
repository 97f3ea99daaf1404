#pragma once
// Base of everything that is driven by a pump loop with a deadline.
#include <cstdint>

namespace wirelace {

class Pumpable {
public:
    virtual ~Pumpable();
    virtual void shutdown() = 0;
    // One step; deadline in milliseconds since 1970, 0 = none.
    virtual void pump(int64_t deadline) = 0;
    virtual bool isPumpable() { return true; }

    // Set by the pump loop that owns this object's place in its list.
    bool registered = false;
};

} // namespace wirelace
