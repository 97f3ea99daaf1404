#include "wirelace/core/Pumpable.h"

namespace wirelace {

Pumpable::~Pumpable() = default;

} // namespace wirelace
