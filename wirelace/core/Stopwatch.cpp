/*
 * Takes a clock reading at start and stop and subtracts the two, so a running stopwatch can be
 * polled repeatedly without changing it.
 */
#include "wirelace/core/Stopwatch.h"

#include "wirelace/core/Clock.h"

namespace wirelace {

Stopwatch::Stopwatch()
{
    start();
}

void Stopwatch::start()
{
    mStartMillis = nowMillis();
    mStopMillis = 0;
    mRunning = true;
}

void Stopwatch::stop()
{
    mStopMillis = nowMillis();
    mRunning = false;
}

int64_t Stopwatch::elapsedMillis() const
{
    return (mRunning ? nowMillis() : mStopMillis) - mStartMillis;
}

int64_t Stopwatch::nowMillis()
{
    return libraryClock().monotonicMillis();
}

} // namespace wirelace
