#pragma once
// Recording turns the commands the user sends into a stored script: while recording is active
// every line that takes the user's road is appended to the script being recorded into, as a
// "move" line for a direction or "go ..." and as a "put" line otherwise. Pausing stops the
// appending; stopping stores the script (into the scripts dialog's working copy while that is
// open, else straight into the settings).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kestrane/platform/Singleton.h"

namespace kestrane {

class Script;

class ScriptRecording : public Singleton<ScriptRecording> {
 public:
  enum State : int { kStopped = 0, kActive = 1, kPaused = 2 };

  // The scripts dialog while it is open: it keeps a stopped recording in its working copy.
  class WorkingCopy {
   public:
    virtual ~WorkingCopy() = default;
    virtual void storeRecordedScript(const Script& script) = 0;
  };

  // The record panel and the script editor follow the state and the recorded text.
  class Observer {
   public:
    virtual ~Observer() = default;
    virtual void recordingStateChanged(State /*state*/) {}
    virtual void recordedTextChanged(const Script& /*script*/) {}
  };

  // The recording installed now, made on first use.
  static ScriptRecording& instance();

  State state() const { return state_; }
  // The script being recorded into; null while stopped.
  Script* recordedScript() const { return script_.get(); }

  // Starts recording into the script (the editor's record button); its insertion point says where
  // lines go. The recording keeps the script alive until it stops, whoever else lets it go.
  void start(std::shared_ptr<Script> script);
  // kActive and kPaused switch; kStopped stores the script and lets it go.
  void setState(State state);
  // Stops without storing anything (the script being recorded into was deleted or reset).
  void discard();

  // Appends the command while recording is active.
  void recordCommand(std::string_view command);
  // The script line a sent command becomes, line end included.
  static std::string recordedLine(std::string_view command);

  void setWorkingCopy(WorkingCopy* copy) { workingCopy_ = copy; }
  void addObserver(Observer* observer);
  void removeObserver(Observer* observer);

 private:
  friend class ScriptRecordingInstallation;
  void store(const Script& script);
  void notifyState();

  State state_ = kStopped;
  std::shared_ptr<Script> script_;
  WorkingCopy* workingCopy_ = nullptr;
  std::vector<Observer*> observers_;
};

// Installs a fresh recording for its lifetime (tests); the previous one is back when it ends.
class ScriptRecordingInstallation {
 public:
  ScriptRecordingInstallation();
  ~ScriptRecordingInstallation();
  ScriptRecordingInstallation(const ScriptRecordingInstallation&) = delete;
  ScriptRecordingInstallation& operator=(const ScriptRecordingInstallation&) = delete;

 private:
  std::unique_ptr<ScriptRecording> replaced_;
};

}  // namespace kestrane
