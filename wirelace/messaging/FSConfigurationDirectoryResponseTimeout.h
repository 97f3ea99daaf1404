#pragma once

#include "wirelace/core/InternalException.h"

namespace wirelace {

// The configuration directory did not answer a request in time.
WIRELACE_DECLARE_EXCEPTION(FSConfigurationDirectoryResponseTimeout);

} // namespace wirelace
