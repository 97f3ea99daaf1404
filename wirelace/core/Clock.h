#pragma once

#include <cstdint>

namespace wirelace {

// Wall clock: milliseconds since 1970-01-01 00:00 UTC.
int64_t currentTimeMillis();

// Sleeps for the low 32 bits of millis when millis > 0; returns at once otherwise.
void sleepMillis(int64_t millis);

} // namespace wirelace
