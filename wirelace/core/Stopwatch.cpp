#include "wirelace/core/Stopwatch.h"

#include <ctime>

namespace wirelace {

Stopwatch::Stopwatch()
{
    start();
}

void Stopwatch::start()
{
    startMillis = nowMillis();
    stopMillis = 0;
    running = true;
}

void Stopwatch::stop()
{
    stopMillis = nowMillis();
    running = false;
}

int64_t Stopwatch::elapsedMillis() const
{
    return (running ? nowMillis() : stopMillis) - startMillis;
}

int64_t Stopwatch::nowMillis()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

} // namespace wirelace
