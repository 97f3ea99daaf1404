#pragma once
// What all scripts share while the client runs: the interpreters that have not been deleted
// yet (in the order they started), the current one, the flags the server's feeds set, and
// one-shot timers. Interpreters that ended are deleted a moment later from a timer, never
// while one of their own calls is on the stack.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "kestrane/platform/Clock.h"
#include "kestrane/platform/Singleton.h"

namespace kestrane {

class ScriptInterpreter;

class ScriptRuntime : public Singleton<ScriptRuntime> {
 public:
  using TimerId = platform::TimerService::TimerId;

  // The runtime installed now, made on first use.
  static ScriptRuntime& instance() { return obtain(); }

  ScriptRuntime();
  // Deletes every interpreter left.
  ~ScriptRuntime();
  ScriptRuntime(const ScriptRuntime&) = delete;
  ScriptRuntime& operator=(const ScriptRuntime&) = delete;

  // Takes the interpreter; returns it.
  ScriptInterpreter* adopt(std::unique_ptr<ScriptInterpreter> interpreter);
  void remove(const ScriptInterpreter* interpreter);
  bool contains(const ScriptInterpreter* interpreter) const;
  // The interpreters now, to visit while their calls may start or end others.
  std::vector<ScriptInterpreter*> snapshot() const;
  bool empty() const { return running_.empty(); }
  std::size_t size() const { return running_.size(); }

  ScriptInterpreter* current = nullptr;
  // Calls of scripts on the stack now (a pass over lines, a timer event, a matched line).
  int callsRunning = 0;
  bool inRoundTime = false;
  bool scriptingAnnounced = false;
  bool paused = false;

  // A timer that fires once; fired runs after the timer is gone.
  TimerId startOneShot(std::int64_t millis, std::function<void()> fired);
  static void stopTimer(TimerId id);

  // A script that a script's own call asks for begins from a timer a moment later, once that
  // call has returned: a script that starts itself then loops through the event loop (Esc still
  // reaches it) instead of down the stack. A newer request replaces the waiting one.
  static constexpr std::int64_t kDeferredStartMillis = 10;
  void deferStart(std::function<void()> begin);
  void cancelDeferredStart();
  bool startDeferred() const { return deferredStart_ != 0; }

  // Settings changed by script lines are applied once, when the outermost pass ends.
  void requestSettingsApply() { settingsApplyPending_ = true; }
  void beginPass() { ++passDepth_; }
  void endPass();

 private:
  friend class ScriptRuntimeInstallation;
  std::map<std::uint64_t, std::unique_ptr<ScriptInterpreter>> running_;
  std::map<const ScriptInterpreter*, std::uint64_t> serials_;
  std::uint64_t nextSerial_ = 1;
  int passDepth_ = 0;
  TimerId deferredStart_ = 0;
  bool settingsApplyPending_ = false;
};

// Installs a fresh runtime for its lifetime (tests); the previous one is back when it ends.
class ScriptRuntimeInstallation {
 public:
  ScriptRuntimeInstallation();
  ~ScriptRuntimeInstallation();
  ScriptRuntimeInstallation(const ScriptRuntimeInstallation&) = delete;
  ScriptRuntimeInstallation& operator=(const ScriptRuntimeInstallation&) = delete;

 private:
  std::unique_ptr<ScriptRuntime> replaced_;
};

}  // namespace kestrane
