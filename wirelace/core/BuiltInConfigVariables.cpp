/*
 * Defines the limits as global objects, each built from a name equal to its identifier and a
 * millisecond count.
 */
#include "wirelace/core/BuiltInConfigVariables.h"

namespace wirelace {

ConfigIntVariable defaultInactivityLimitMillis(u"defaultInactivityLimitMillis", 300000);
ConfigIntVariable defaultHeartBeatMillis(u"defaultHeartBeatMillis", 60000);
ConfigIntVariable defaultWriteTimeoutMillis(u"defaultWriteTimeoutMillis", 5000);
ConfigIntVariable minimumCycleTime(u"minimumCycleTime", 7);

} // namespace wirelace
