#pragma once
// The scripts dialog ("Scripts"): the stored scripts as a list of name and comment, sortable by
// either column, with the one-character run prefix that starts a script from the command line.
// It edits a working copy of the settings' "scripts" section (under a scratch "fakeSettings"
// element, every edit recorded as a change) that reaches the settings only on Okay or Import.
// The script editor (AddScript) adds and changes scripts in it; a recording that stops while
// the dialog is open is kept in it too. At most one is open; the main window stays usable, so
// that the player can type the commands a recording takes.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kestrane/automation/recording/ScriptRecording.h"
#include "kestrane/dialogs/skinned/SkinnedListDialog.h"

namespace kestrane {

class Script;
class TeskDomNode;

// The page of the game portal that explains the script language.
inline constexpr const char* kScriptReferencePath = "/gatehall/play/kestrane_scripting.asp";

class ScriptsDialog : public OneSkinnedListDialog<ScriptsDialog>, private ScriptRecording::WorkingCopy {
 public:
  // The list's lines in display order: name, tab, comment.
  std::vector<std::string> fillScriptList() const;
  // The name of the selected line; empty when none is selected.
  std::string selectedName() const;
  // Brings the list's scroll bar in step: from the list's top line, or back to the stored one.
  void syncListScroll(bool fromList);

  // From the script editor: a new script (its "s" element) into the working copy, and a script of
  // the table whose name, comment or text changed (it had oldName).
  void addScript(std::unique_ptr<TeskDomNode> element);
  void renameScript(const std::shared_ptr<Script>& script, const std::string& oldName);
  bool nameInUse(const std::string& name) const { return table_.count(name) != 0; }
  std::shared_ptr<Script> script(const std::string& name) const;

  // Writes the working copy and the run prefix back to the settings.
  void applyPrefix();

  int onDoubleClick(SkinElement* element) override;

  bool unsavedChanges() const { return unsaved_; }

  skin::WindowId prefixField() const { return prefixField_; }
  const TeskDomNode* workingCopy() const { return copyNode(); }

 private:
  friend OneSkinnedListDialog<ScriptsDialog>;
  ScriptsDialog() = default;
  bool show();
  void releaseControls() override;
  void rebuildTable();
  void layout();
  void refillList() override;
  bool selectedOrTell(std::string& name) const;
  void editSelected() override;
  // A click while the script editor is open brings the editor forward.
  void focusEditor() override;
  void onClickWhileBusy() override { focusEditor(); }
  void runSelected();
  void deleteSelected();
  void reset();
  bool cancel();

  void storeRecordedScript(const Script& script) override;

  void onPopupResized(skin::WindowId popup) override;
  void onPopupMouseMove(skin::WindowId popup, skin::Point screen, bool leftDown) override;
  void onFieldChanged(skin::WindowId field) override;

  skin::WindowId prefixField_ = 0;
  // The working scripts by name (exact letter case), each reading and writing its "s" element.
  std::map<std::string, std::shared_ptr<Script>> table_;
  int scrollPosition_ = 0;
  bool unsaved_ = false;
};

}  // namespace kestrane
