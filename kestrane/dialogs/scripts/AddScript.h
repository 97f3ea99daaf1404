#pragma once
// The script editor ("AddEditScript"): the name, comment and text of one script of the scripts
// dialog's working copy, titled "Create Script" for a new one and "Edit Script" for a stored one.
// Okay hands the script back to the scripts dialog; Record does the same and then starts
// recording into the script at the editor's selection, which it deletes first; Cancel asks before
// it drops what the player typed. While a recording runs the editor shows Stop in place of Record
// and keeps its text read-only. At most one is open; the scripts dialog is busy meanwhile.
#include <memory>
#include <string>

#include "kestrane/automation/recording/ScriptRecording.h"
#include "kestrane/dialogs/skinned/SkinnedDialog.h"

namespace kestrane {

class Script;
class ScriptsDialog;

// A script name as it is stored: blanks become "_" and "%" goes (a script's arguments are "%1" ...).
std::string cleanScriptName(const std::string& name);

class AddScript : public OneSkinnedDialog<AddScript>, private ScriptRecording::Observer {
 public:
  // The open editor (the script is ignored then), or a new one on the script (null: a new
  // script); null when it cannot be shown.
  static AddScript* open(ScriptsDialog* owner, std::shared_ptr<Script> script);
  static void closeEditor() { closeOpen(); }
  static void focusEditor();

  // "ScriptOkay" and, with record, "recordBtn".
  void okay(bool record);
  // "ScriptCancel", the window's close and Escape: closes without saving, once the player agreed to
  // lose what they typed.
  void cancel();

  int onDoubleClick(SkinElement* element) override;

  bool editing() const { return script_ != nullptr; }
  skin::WindowId nameField() const { return nameField_; }
  skin::WindowId commentField() const { return commentField_; }
  skin::WindowId editor() const { return editor_; }

 private:
  friend class OneSkinnedDialog<AddScript>;
  AddScript() = default;
  bool show(ScriptsDialog* owner, std::shared_ptr<Script> script);
  void showRecordingState(ScriptRecording::State state);
  // Whether the name, comment or text differ from the script's (a new script: anything typed).
  bool typedChanges() const;
  void releaseControls() override;
  void afterPopupClosed() override;

  void onPopupResized(skin::WindowId popup) override;
  void onPopupMouseMove(skin::WindowId popup, skin::Point screen, bool leftDown) override;
  void onFieldChanged(skin::WindowId field) override;
  bool onFieldKey(skin::WindowId field, FieldKey key) override;
  void recordingStateChanged(ScriptRecording::State state) override;
  void recordedTextChanged(const Script& script) override;

  ScriptsDialog* owner_ = nullptr;
  std::shared_ptr<Script> script_;
  std::string oldName_;
  skin::WindowId nameField_ = 0;
  skin::WindowId commentField_ = 0;
  skin::WindowId editor_ = 0;
};

}  // namespace kestrane
