#pragma once
// The server's time in seconds, as the last prompt gave it, carried on by the local clock; the
// round-time and cast-time bars and the dialogs' countdowns read it. Once the connection is gone
// it stands still, so that nothing counts down towards a turn that will not come.
#include <cstdint>

#include "kestrane/platform/Singleton.h"

namespace kestrane {

class ServerClock : public Singleton<ServerClock> {
 public:
  static ServerClock& instance();

  // The server's time now (seconds) as of this moment.
  void set(std::int32_t seconds);
  // -1 until the first set.
  std::int64_t now() const;
  // Stops the clock at its time now, until the next set.
  void stop();
  // Milliseconds until the server's clock next turns a whole second (1000 before the first set).
  std::int64_t msToNextSecond() const;
  // Unset again: for tests.
  void reset() { isSet_ = stopped_ = false; }

 private:
  friend class Singleton<ServerClock>;
  ServerClock() = default;
  std::int32_t seconds_ = 0;
  std::int64_t tickAtSet_ = 0;  // the platform's monotonic milliseconds when set
  bool isSet_ = false;
  bool stopped_ = false;
};

}  // namespace kestrane
