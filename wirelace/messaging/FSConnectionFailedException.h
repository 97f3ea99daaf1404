#pragma once

#include "wirelace/core/InternalException.h"

namespace wirelace {

// The configuration directory (or another service) could not be reached.
WIRELACE_DECLARE_EXCEPTION(FSConnectionFailedException);

} // namespace wirelace
