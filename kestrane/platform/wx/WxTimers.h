#pragma once
// Timers on wx's event loop (they fire on the UI thread), with the system clock's time.
#include <map>
#include <memory>
#include <vector>

#include "kestrane/platform/Clock.h"

class wxIdleEvent;
class wxTimer;

namespace kestrane::platform {

class WxTimers : public SystemClock, public TimerService {
 public:
  WxTimers();
  ~WxTimers() override;
  TimerId startTimer(std::int64_t intervalMillis, std::function<void()> callback) override;
  void stopTimer(TimerId id) override;
  // In wx's idle time (wxGTK's idle source comes after input, paints and timers). A call asked
  // for from inside an idle call runs on a later turn of the loop, after what came meanwhile.
  void callWhenIdle(std::function<void()> callback) override;
  // Stopped timers not yet deleted because a callback was running when they stopped (their
  // callbacks are already gone).
  std::size_t stoppedWaiting() const { return stopped_.size(); }

 private:
  class Timer;
  class Firing;
  void onIdle(wxIdleEvent& event);
  // Deletes the stopped timers in the next idle time, when no callback runs then.
  void sweepWhenIdle();
  TimerId nextId_ = 1;
  std::map<TimerId, std::unique_ptr<Timer>> timers_;
  // A timer stopped from inside a callback (maybe its own) is deleted once no callback runs.
  int firing_ = 0;
  std::vector<std::unique_ptr<Timer>> stopped_;
  bool sweepAsked_ = false;
  std::vector<std::function<void()>> idleCalls_;
  bool idleBound_ = false;
};

}  // namespace kestrane::platform
