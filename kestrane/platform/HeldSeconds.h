#pragma once
// Wall-clock seconds read once for work that happens in one moment, such as a read from the
// server: each of its lines asks for the time, and reading the clock per line costs more than the
// rest of a short line's bookkeeping. Anything that may wait on the player or on a script lets go
// of the reading, so what is stored stays right to the second.
#include <cstdint>

namespace kestrane::platform {

// Seconds since 1970: the held reading while one is held, else the clock's.
std::int64_t wallSeconds();
// The next ask reads the clock again (and holds that reading while the hold lasts).
void letGoOfWallSeconds();

// Holds a reading from the first ask until it goes; holds nest, the outermost one counts.
class WallSecondsHold {
 public:
  WallSecondsHold();
  ~WallSecondsHold();
  WallSecondsHold(const WallSecondsHold&) = delete;
  WallSecondsHold& operator=(const WallSecondsHold&) = delete;

 private:
  bool outermost_;
};

}  // namespace kestrane::platform
