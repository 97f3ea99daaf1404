/*
 * Turns POSIX signals into ordinary callbacks on the event loop. The handler only sets the
 * signal's flag and writes a byte to a pipe; the loop sees the pipe readable, and dispatch() runs
 * the callbacks whose flags are set. Without a pipe or an event source, a timer polls the flags
 * instead. The handler can reach only globals, hence one watcher per process.
 */
#include "kestrane/app/wx/SignalWatcher.h"

#include <fcntl.h>
#include <unistd.h>
#include <wx/evtloop.h>
#include <wx/evtloopsrc.h>
#include <wx/timer.h>

#include <array>
#include <atomic>
#include <cassert>
#include <cerrno>

namespace kestrane {
namespace {

static_assert(std::atomic<int>::is_always_lock_free, "the handler may only touch lock-free atomics");

// Flags, not counts: a signal that arrives twice before dispatch() runs its callback once.
std::array<std::atomic<int>, NSIG> arrived{};
std::atomic<bool> watcherExists{false};
std::atomic<int> wakeFd{-1};

extern "C" void markArrived(int signal) {
  if (signal <= 0 || signal >= NSIG) return;
  arrived[static_cast<std::size_t>(signal)].store(1, std::memory_order_relaxed);
  const int fd = wakeFd.load(std::memory_order_relaxed);
  if (fd < 0) return;
  // The interrupted code may be looking at errno; a full pipe already means "wake up".
  const int saved = errno;
  [[maybe_unused]] const auto written = ::write(fd, "!", 1);
  errno = saved;
}

}  // namespace

class SignalWatcher::PipeReader : public wxEventLoopSourceHandler {
 public:
  PipeReader(SignalWatcher& watcher, int fd) : watcher_(watcher), fd_(fd) {}

  void OnReadWaiting() override {
    char bytes[64];
    // Emptied before the dispatch: a signal arriving later leaves a new byte and wakes the loop
    // again. The non-blocking read fails once the pipe is empty, which ends the loop.
    while (::read(fd_, bytes, sizeof bytes) > 0) {
    }
    watcher_.dispatch();
  }
  void OnWriteWaiting() override {}
  void OnExceptionWaiting() override {}

 private:
  SignalWatcher& watcher_;
  int fd_;
};

SignalWatcher::SignalWatcher() {
  [[maybe_unused]] const bool another = watcherExists.exchange(true);
  assert(!another && "one signal watcher per process");
}

SignalWatcher::~SignalWatcher() {
  if (timer_) timer_->Stop();
  // The old handlers return first, then the descriptor is withdrawn, and only then do the source
  // and the pipe go.
  for (auto it = watched_.rbegin(); it != watched_.rend(); ++it) {
    ::sigaction(it->signal, &it->previous, nullptr);
    arrived[static_cast<std::size_t>(it->signal)].store(0);
  }
  wakeFd.store(-1);
  source_.reset();
  for (int& fd : pipe_) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  watcherExists.store(false);
}

void SignalWatcher::watch(int signal, std::function<void()> callback) {
  assert(signal > 0 && signal < NSIG);
  for (Watched& w : watched_) {
    if (w.signal != signal) continue;
    w.callback = std::move(callback);
    return;
  }
  Watched w;
  w.signal = signal;
  w.callback = std::move(callback);
  struct sigaction action {};
  action.sa_handler = markArrived;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  // The flag and the waking must be ready before sigaction, since the signal may arrive at once.
  arrived[static_cast<std::size_t>(signal)].store(0);
  if (!source_ && !timer_) startWaking();
  if (::sigaction(signal, &action, &w.previous) != 0) return;
  watched_.push_back(std::move(w));
}

void SignalWatcher::startWaking() {
  if (::pipe2(pipe_, O_NONBLOCK | O_CLOEXEC) == 0) {
    reader_ = std::make_unique<PipeReader>(*this, pipe_[0]);
    source_.reset(wxEventLoopBase::AddSourceForFD(pipe_[0], reader_.get(), wxEVENT_SOURCE_INPUT));
    if (source_) {
      wakeFd.store(pipe_[1]);
      return;
    }
    for (int& fd : pipe_) {
      ::close(fd);
      // Marked closed so that the destructor does not close it again.
      fd = -1;
    }
  }
  timer_ = std::make_unique<wxTimer>();
  timer_->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { dispatch(); });
  timer_->Start(kPollMillis);
}

void SignalWatcher::dispatch() {
  // By index: a callback may watch another signal.
  for (std::size_t i = 0; i < watched_.size(); ++i) {
    // Cleared before the callback, so a signal arriving while it runs is kept for another pass.
    if (arrived[static_cast<std::size_t>(watched_[i].signal)].exchange(0) == 0) continue;
    // A copy, because the callback may call watch(), which can move or replace the stored one.
    const auto callback = watched_[i].callback;
    if (callback) callback();
  }
}

}  // namespace kestrane
