#pragma once

#include "wirelace/core/ConfigVariable.h"

namespace wirelace {

// The library's own tunable limits, all in milliseconds, built when the library is loaded.
// Connections whose inbound framing has a heartbeat close after this long without input.
extern ConfigIntVariable defaultInactivityLimitMillis;
// Every new connection's heartbeat interval.
extern ConfigIntVariable defaultHeartBeatMillis;
// Every new connection's write time-out.
extern ConfigIntVariable defaultWriteTimeoutMillis;
// The application station's shortest pump cycle.
extern ConfigIntVariable minimumCycleTime;

} // namespace wirelace
