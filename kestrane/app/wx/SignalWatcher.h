#pragma once
// Signals answered on the UI thread. The handler only marks the signal as come (an atomic store)
// and writes a byte to a pipe the event loop watches (both safe inside a signal handler), so the
// UI thread hands each marked signal to its callback at once, without a timer waking it while
// nothing comes. Where the loop cannot watch the pipe, a timer looks every kPollMillis instead.
// Nothing is installed until a signal is watched, and the dispositions it replaced come back
// when the watcher goes. One watcher per process.
#include <csignal>
#include <functional>
#include <memory>
#include <vector>

class wxEventLoopSource;
class wxTimer;

namespace kestrane {

class SignalWatcher {
 public:
  static constexpr int kPollMillis = 50;

  SignalWatcher();
  ~SignalWatcher();
  SignalWatcher(const SignalWatcher&) = delete;
  SignalWatcher& operator=(const SignalWatcher&) = delete;

  // From now on the signal runs callback on the UI thread (a second watch replaces the callback).
  // Signals that come while the last one waits are answered once.
  void watch(int signal, std::function<void()> callback);
  // Runs the callback of every watched signal that came since the last call, in the order they
  // were watched; the timer calls this.
  void dispatch();

 private:
  struct Watched {
    int signal = 0;
    std::function<void()> callback;
    struct sigaction previous {};
  };

  class PipeReader;

  // Starts the pipe's watch, or the timer where the loop cannot watch it.
  void startWaking();

  std::vector<Watched> watched_;
  int pipe_[2] = {-1, -1};
  std::unique_ptr<PipeReader> reader_;
  std::unique_ptr<wxEventLoopSource> source_;
  std::unique_ptr<wxTimer> timer_;
};

}  // namespace kestrane
