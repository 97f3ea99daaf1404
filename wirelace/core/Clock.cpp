/*
 * Reads and waits on the system's clocks through one replaceable pointer. currentTimeMillis and
 * sleepMillis follow that pointer at each call, so an installation also redirects code that is
 * already running. Installations must end in the reverse order of their start, because each puts
 * back the clock it found.
 */
#include "wirelace/core/Clock.h"

#include <cerrno>
#include <ctime>

namespace wirelace {

namespace {

int64_t millisOf(clockid_t which)
{
    timespec now {};
    clock_gettime(which, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

class SystemClock : public Clock {
public:
    int64_t wallMillis() override { return millisOf(CLOCK_REALTIME); }
    int64_t monotonicMillis() override { return millisOf(CLOCK_MONOTONIC); }
    void sleepMillis(int64_t millis) override
    {
        if (millis <= 0)
            return;
        auto duration = static_cast<uint32_t>(millis);
        // 1500 splits into 1 s and 500000000 ns; 4294967297 has already wrapped to 1 ms. nanosleep
        // writes the unslept time back here for the retry.
        timespec remaining { static_cast<time_t>(duration / 1000), static_cast<long>(duration % 1000) * 1000000L };
        // A signal must not cut the sleep short.
        while (nanosleep(&remaining, &remaining) == -1 && errno == EINTR) { }
    }
};

// Constant-initialised, so that static initialisers elsewhere may read the clock.
constinit SystemClock systemClock;
constinit Clock* installed = &systemClock;

} // namespace

Clock::~Clock() = default;

Clock& libraryClock()
{
    return *installed;
}

ClockInstallation::ClockInstallation(Clock& clock) : mPrevious(installed)
{
    installed = &clock;
}

ClockInstallation::~ClockInstallation()
{
    installed = mPrevious;
}

int64_t currentTimeMillis()
{
    return installed->wallMillis();
}

void sleepMillis(int64_t millis)
{
    installed->sleepMillis(millis);
}

} // namespace wirelace
