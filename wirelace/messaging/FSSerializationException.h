#pragma once

#include "wirelace/core/InternalException.h"

namespace wirelace {

// A value that the bit streams cannot write or read: a range, bit-count or length check failed.
WIRELACE_DECLARE_EXCEPTION(FSSerializationException);

} // namespace wirelace
