#include "wirelace/core/Stopwatch.h"

#include "wirelace/core/Clock.h"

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
    return libraryClock().monotonicMillis();
}

} // namespace wirelace
