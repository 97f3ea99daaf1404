#include "kestrane/platform/wx/WxTimers.h"

#include <wx/app.h>
#include <wx/timer.h>

#include "kestrane/platform/EntryPoint.h"

namespace kestrane::platform {

// Counts a running callback for its scope, however the callback ends.
class WxTimers::Firing {
 public:
  explicit Firing(WxTimers& owner) : owner_(owner) { ++owner_.firing_; }
  ~Firing() { --owner_.firing_; }
  Firing(const Firing&) = delete;
  Firing& operator=(const Firing&) = delete;

 private:
  WxTimers& owner_;
};

class WxTimers::Timer : public wxTimer {
 public:
  Timer(WxTimers& owner, std::function<void()> callback) : owner_(owner), callback_(std::move(callback)) {}
  void Notify() override {
    {
      // The callback may stop this timer; keep a copy alive until it returns.
      auto callback = callback_;
      Firing firing(owner_);
      // What escapes ends this tick only.
      atEntryPoint("timer callback", callback);
    }
    owner_.sweepWhenIdle();
  }
  // Stopped: what the callback holds goes now (a running callback keeps its own copy until it
  // returns); the timer itself waits until no callback runs.
  void release() {
    Stop();
    callback_ = nullptr;
  }

 private:
  WxTimers& owner_;
  std::function<void()> callback_;
};

WxTimers::WxTimers() = default;

WxTimers::~WxTimers() {
  for (auto& [id, timer] : timers_) timer->Stop();
  if (idleBound_ && wxTheApp != nullptr) wxTheApp->Unbind(wxEVT_IDLE, &WxTimers::onIdle, this);
}

TimerService::TimerId WxTimers::startTimer(std::int64_t intervalMillis, std::function<void()> callback) {
  if (intervalMillis < 1) intervalMillis = 1;
  if (firing_ == 0) stopped_.clear();
  TimerId id = nextId_++;
  auto timer = std::make_unique<Timer>(*this, std::move(callback));
  timer->Start(static_cast<int>(intervalMillis));
  timers_[id] = std::move(timer);
  return id;
}

void WxTimers::stopTimer(TimerId id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  it->second->release();
  stopped_.push_back(std::move(it->second));
  timers_.erase(it);
  if (firing_ == 0) stopped_.clear();
}

void WxTimers::sweepWhenIdle() {
  // Without an application there is no idle time: the next start or stop outside a callback sweeps.
  if (firing_ != 0 || stopped_.empty() || sweepAsked_ || wxTheApp == nullptr) return;
  sweepAsked_ = true;
  callWhenIdle([this] {
    sweepAsked_ = false;
    if (firing_ == 0) stopped_.clear();
  });
}

void WxTimers::callWhenIdle(std::function<void()> callback) {
  if (wxTheApp == nullptr) {
    TimerService::callWhenIdle(std::move(callback));
    return;
  }
  // Not a deferred call: the toolkit runs those until none is left, so a call that asks again each
  // time (a reader while bytes keep coming) would never give the loop back. An idle turn asks for
  // another only when nothing else is waiting.
  idleCalls_.push_back(std::move(callback));
  if (!idleBound_) {
    wxTheApp->Bind(wxEVT_IDLE, &WxTimers::onIdle, this);
    idleBound_ = true;
  }
  wxWakeUpIdle();
}

void WxTimers::onIdle(wxIdleEvent& event) {
  event.Skip();
  std::vector<std::function<void()>> due;
  due.swap(idleCalls_);
  for (const auto& call : due) atEntryPoint("idle callback", call);
  if (!idleCalls_.empty()) event.RequestMore();
}

}  // namespace kestrane::platform
