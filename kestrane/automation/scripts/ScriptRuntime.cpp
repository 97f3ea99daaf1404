/*
 * Owns the interpreters and provides the timers they share. Two maps work as a pair: running_
 * holds each interpreter under a rising serial, which gives the start order, and serials_ finds
 * that serial from a pointer. Both must change together.
 */
#include "kestrane/automation/scripts/ScriptRuntime.h"

#include "kestrane/automation/scripts/ScriptInterpreter.h"
#include "kestrane/core/settings/SettingUser.h"
#include "kestrane/core/settings/Settings.h"
#include "kestrane/platform/Services.h"

namespace kestrane {
namespace {}  // namespace

ScriptRuntime::ScriptRuntime() = default;

ScriptRuntime::~ScriptRuntime() {
  cancelDeferredStart();
  current = nullptr;
  // Each interpreter's destructor looks for itself here, so they go one by one.
  while (!running_.empty()) {
    auto last = std::prev(running_.end());
    std::unique_ptr<ScriptInterpreter> gone = std::move(last->second);
    serials_.erase(gone.get());
    running_.erase(last);
  }
}

ScriptInterpreter* ScriptRuntime::adopt(std::unique_ptr<ScriptInterpreter> interpreter) {
  ScriptInterpreter* raw = interpreter.get();
  const std::uint64_t serial = nextSerial_++;
  serials_[raw] = serial;
  running_[serial] = std::move(interpreter);
  return raw;
}

// Unknown pointers are ignored. The interpreter is moved out first, so its destructor runs at the
// end of this function, when neither map lists it.
void ScriptRuntime::remove(const ScriptInterpreter* interpreter) {
  auto found = serials_.find(interpreter);
  if (found == serials_.end()) return;
  auto entry = running_.find(found->second);
  std::unique_ptr<ScriptInterpreter> gone = std::move(entry->second);
  running_.erase(entry);
  serials_.erase(found);
  if (current == gone.get()) current = nullptr;
}

// Compares the address without reading through it, so a pointer from an old snapshot may be
// passed.
bool ScriptRuntime::contains(const ScriptInterpreter* interpreter) const { return serials_.count(interpreter) != 0; }

std::vector<ScriptInterpreter*> ScriptRuntime::snapshot() const {
  std::vector<ScriptInterpreter*> all;
  all.reserve(running_.size());
  for (const auto& [serial, interpreter] : running_) all.push_back(interpreter.get());
  return all;
}

ScriptRuntime::TimerId ScriptRuntime::startOneShot(std::int64_t millis, std::function<void()> fired) {
  // The callback needs its own id to stop the timer, but the id is known only once startTimer
  // returns; the shared cell carries it across.
  auto id = std::make_shared<TimerId>(0);
  *id = platform::Services::instance().timers().startTimer(millis, [id, fired = std::move(fired)] {
    // Copied out first: stopping the timer may free this callback.
    auto run = fired;
    const TimerId self = *id;
    stopTimer(self);
    run();
  });
  return *id;
}

void ScriptRuntime::stopTimer(TimerId id) {
  if (id != 0) platform::Services::instance().timers().stopTimer(id);
}

void ScriptRuntime::deferStart(std::function<void()> begin) {
  cancelDeferredStart();
  deferredStart_ = startOneShot(kDeferredStartMillis, [this, begin = std::move(begin)] {
    // Cleared first, so that the cancel inside the begun start has no timer to stop.
    deferredStart_ = 0;
    begin();
  });
}

void ScriptRuntime::cancelDeferredStart() {
  stopTimer(deferredStart_);
  deferredStart_ = 0;
}

void ScriptRuntime::endPass() {
  // With two nested passes the inner end lowers the depth from 2 to 1 and returns; the outer one
  // reaches 0 and applies.
  if (--passDepth_ > 0 || !settingsApplyPending_) return;
  settingsApplyPending_ = false;
  Settings::instance()->apply(kSettingsPalette);
}

ScriptRuntimeInstallation::ScriptRuntimeInstallation()
    : replaced_(ScriptRuntime::exchange(std::make_unique<ScriptRuntime>())) {}

ScriptRuntimeInstallation::~ScriptRuntimeInstallation() { ScriptRuntime::exchange(std::move(replaced_)); }

}  // namespace kestrane
