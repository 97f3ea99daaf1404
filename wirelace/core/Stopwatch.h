#pragma once

#include <cstdint>

namespace wirelace {

// Measures intervals for the library's polled time-outs. It runs on the library clock's
// monotonic time, so a change of the wall clock neither fires nor postpones a time-out.
class Stopwatch {
public:
    // Started.
    Stopwatch();

    void start();
    void stop();

    bool isRunning() const { return mRunning; }
    int64_t getStartMillis() const { return mStartMillis; }
    // 0 while running.
    int64_t getStopMillis() const { return mStopMillis; }
    // Now minus the start while running; the stop minus the start once stopped.
    int64_t elapsedMillis() const;

    // The clock the stopwatches run on, in milliseconds.
    static int64_t nowMillis();

private:
    int64_t mStartMillis = 0;
    int64_t mStopMillis = 0;
    bool mRunning = false;
};

} // namespace wirelace
