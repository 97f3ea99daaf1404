#pragma once
// A clock that moves only when the test says so; installed for its own lifetime. Sleeping
// advances it by the time asked for, and each sleep is noted.
#include <cstdint>
#include <vector>

#include "wirelace/core/Clock.h"

namespace testsupport {

class FakeClock : public wirelace::Clock {
public:
    // Wall time starts at an ordinary date, so deadlines computed from it look real.
    static constexpr int64_t kStartWallMillis = 1700000000000;

    int64_t wallMillis() override { return kStartWallMillis + mElapsed; }
    int64_t monotonicMillis() override { return mElapsed; }
    void sleepMillis(int64_t millis) override
    {
        if (millis <= 0)
            return;
        slept.push_back(millis);
        mElapsed += millis;
    }

    void advance(int64_t millis) { mElapsed += millis; }

    std::vector<int64_t> slept;

private:
    int64_t mElapsed = 0;
    wirelace::ClockInstallation mInstallation { *this };
};

} // namespace testsupport
