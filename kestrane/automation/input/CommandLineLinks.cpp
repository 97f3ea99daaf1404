/*
 * Reads both default time answers from the shared ServerClock, so links that override neither
 * still follow the server's time.
 */
#include "kestrane/automation/input/CommandLineLinks.h"

#include "kestrane/link/server/ServerClock.h"

namespace kestrane {

std::int64_t CommandLineLinks::serverTime() { return ServerClock::instance().now(); }

std::int64_t CommandLineLinks::msToNextServerSecond() { return ServerClock::instance().msToNextSecond(); }

}  // namespace kestrane
