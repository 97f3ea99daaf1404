#include "wirelace/core/Clock.h"

#include <cerrno>
#include <ctime>

namespace wirelace {

int64_t currentTimeMillis()
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void sleepMillis(int64_t millis)
{
    if (millis <= 0) {
        return;
    }
    auto duration = static_cast<uint32_t>(millis);
    timespec remaining { static_cast<time_t>(duration / 1000), static_cast<long>(duration % 1000) * 1000000L };
    // A signal must not cut the sleep short.
    while (nanosleep(&remaining, &remaining) == -1 && errno == EINTR) { }
}

} // namespace wirelace
