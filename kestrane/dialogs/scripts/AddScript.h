#pragma once
// The script editor ("AddEditScript"): the name, comment and text of one script of the scripts
// dialog's working copy, titled "Create Script" for a new one and "Edit Script" for a stored one.
// Okay hands the script back to the scripts dialog; Record does the same and then starts
// recording into the script at the editor's selection, which it deletes first. While a recording
// runs the editor shows Stop in place of Record and keeps its text read-only. At most one is open;
// the scripts dialog is busy meanwhile.
#include <memory>
#include <string>

#include "kestrane/automation/recording/ScriptRecording.h"
#include "kestrane/core/skinhost/SkinEventHandler.h"
#include "kestrane/dialogs/skinned/PopupWindows.h"
#include "kestrane/dialogs/skinned/SkinnedPopup.h"
#include "kestrane/platform/Singleton.h"

namespace kestrane {

class Script;
class ScriptsDialog;

// A script name as it is stored: blanks become "_" and "%" goes (a script's arguments are "%1" ...).
std::string cleanScriptName(const std::string& name);

class AddScript : public SkinEventHandler,
                  private PopupWindowEvents,
                  private ScriptRecording::Observer,
                  public Singleton<AddScript> {
 public:
  // The open editor (the script is ignored then), or a new one on the script (null: a new
  // script); null when it cannot be shown.
  static AddScript* open(ScriptsDialog* owner, std::shared_ptr<Script> script);
  static void closeEditor();
  static void focusEditor();

  ~AddScript() override;

  // "ScriptOkay" and, with record, "recordBtn".
  void okay(bool record);

  int onClick(SkinElement* element) override;
  int onDoubleClick(SkinElement* element) override;

  bool editing() const { return script_ != nullptr; }
  const SkinnedPopup& popup() const { return popup_; }
  skin::WindowId nameField() const { return nameField_; }
  skin::WindowId commentField() const { return commentField_; }
  skin::WindowId editor() const { return editor_; }

 private:
  friend class Singleton<AddScript>;
  AddScript();
  bool open(ScriptsDialog* owner, std::shared_ptr<Script> script, bool);
  void showRecordingState(ScriptRecording::State state);
  void close();

  void onPopupClose(skin::WindowId popup) override;
  void onPopupResized(skin::WindowId popup) override;
  void onPopupMouseMove(skin::WindowId popup, skin::Point screen, bool leftDown) override;
  void onFieldChanged(skin::WindowId field) override;
  bool onFieldKey(skin::WindowId field, FieldKey key) override;
  void recordingStateChanged(ScriptRecording::State state) override;
  void recordedTextChanged(const Script& script) override;

  SkinnedPopup popup_;
  ScriptsDialog* owner_ = nullptr;
  std::shared_ptr<Script> script_;
  std::string oldName_;
  skin::WindowId nameField_ = 0;
  skin::WindowId commentField_ = 0;
  skin::WindowId editor_ = 0;
};

}  // namespace kestrane
