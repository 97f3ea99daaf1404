#pragma once
// The record panel: a small skinned pop-up ("RecordScriptDialog") with record, pause and stop,
// which shows the recording's state ("Active", "Paused", "Stopped") in "line3". It is open
// while recording is active or paused, until its "close" is clicked; stopping closes it and
// stores the recorded script. At most one exists: while open, it is the one instance.
#include <memory>
#include <string>

#include "kestrane/automation/recording/ScriptRecording.h"
#include "kestrane/core/skinhost/SkinEventHandler.h"
#include "kestrane/platform/Singleton.h"

namespace kestrane {

class Script;
class SkinElement;

class RecordScript : public SkinEventHandler, private ScriptRecording::Observer, public Singleton<RecordScript> {
 public:
  // The open panel, or a new one; null when no skin or no window can be had.
  static RecordScript* create();
  // The open panel or null.
  static RecordScript* open();
  // Closes the open panel, if any; the recording goes on as it was.
  static void closePanel();

  // Sets the recording's state and opens (active, paused) or closes (stopped) the panel.
  static void updateButtons(ScriptRecording::State state);
  // Starts recording into the script (the script editor's record button).
  static void start(std::shared_ptr<Script> script);
  // What the user's road asks: the state, and appending a sent command.
  static int isRecording();
  static void recordCommand(const std::string& command);

  ~RecordScript() override;

  // "recordBtn", "pauseBtn", "stopBtn" and "close"; anything else is not handled.
  int onClick(SkinElement* element) override;

  SkinElement* dialog() const { return dialog_; }

 private:
  friend class Singleton<RecordScript>;
  explicit RecordScript(SkinElement* dialog);
  void recordingStateChanged(ScriptRecording::State state) override;
  void show(ScriptRecording::State state);
  void watch(const char* name);

  SkinElement* dialog_;
};

}  // namespace kestrane
