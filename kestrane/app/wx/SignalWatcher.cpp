#include "kestrane/app/wx/SignalWatcher.h"

#include <wx/timer.h>

#include <array>
#include <atomic>
#include <cassert>

namespace kestrane {
namespace {

static_assert(std::atomic<int>::is_always_lock_free, "the handler may only touch lock-free atomics");

std::array<std::atomic<int>, NSIG> arrived{};
std::atomic<bool> watcherExists{false};

extern "C" void markArrived(int signal) {
  if (signal > 0 && signal < NSIG) arrived[static_cast<std::size_t>(signal)].store(1, std::memory_order_relaxed);
}

}  // namespace

SignalWatcher::SignalWatcher() {
  [[maybe_unused]] const bool another = watcherExists.exchange(true);
  assert(!another && "one signal watcher per process");
}

SignalWatcher::~SignalWatcher() {
  if (timer_) timer_->Stop();
  for (auto it = watched_.rbegin(); it != watched_.rend(); ++it) {
    ::sigaction(it->signal, &it->previous, nullptr);
    arrived[static_cast<std::size_t>(it->signal)].store(0);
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
  arrived[static_cast<std::size_t>(signal)].store(0);
  if (::sigaction(signal, &action, &w.previous) != 0) return;
  watched_.push_back(std::move(w));
  if (!timer_) {
    timer_ = std::make_unique<wxTimer>();
    timer_->Bind(wxEVT_TIMER, [this](wxTimerEvent&) { dispatch(); });
    timer_->Start(kPollMillis);
  }
}

void SignalWatcher::dispatch() {
  // By index: a callback may watch another signal.
  for (std::size_t i = 0; i < watched_.size(); ++i) {
    if (arrived[static_cast<std::size_t>(watched_[i].signal)].exchange(0) == 0) continue;
    const auto callback = watched_[i].callback;
    if (callback) callback();
  }
}

}  // namespace kestrane
