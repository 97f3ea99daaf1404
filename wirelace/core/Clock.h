#pragma once
// The library's clock. Deadlines are on the wall clock (milliseconds since 1970), intervals
// on a monotonic clock that a change of the wall clock does not move. Both are read through
// one replaceable object, so that tests can advance time instead of sleeping.
#include <cstdint>

namespace wirelace {

class Clock {
public:
    virtual ~Clock();
    // Milliseconds since 1970-01-01 00:00 UTC.
    virtual int64_t wallMillis() = 0;
    // Milliseconds from an arbitrary start; never goes back.
    virtual int64_t monotonicMillis() = 0;
    // Waits for millis > 0 milliseconds; returns at once otherwise.
    virtual void sleepMillis(int64_t millis) = 0;
};

// The clock the library reads: the system's, unless an installation is in force.
Clock& libraryClock();

// Puts a clock in place for its own lifetime; the one before it returns afterwards.
class ClockInstallation {
public:
    explicit ClockInstallation(Clock& clock);
    ~ClockInstallation();
    ClockInstallation(const ClockInstallation&) = delete;
    ClockInstallation& operator=(const ClockInstallation&) = delete;

private:
    Clock* mPrevious;
};

// Wall clock: milliseconds since 1970-01-01 00:00 UTC.
int64_t currentTimeMillis();

// Sleeps for the low 32 bits of millis when millis > 0; returns at once otherwise.
void sleepMillis(int64_t millis);

} // namespace wirelace
