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
#include "kestrane/core/settings/SectionWorkingCopy.h"
#include "kestrane/core/skinhost/SkinEventHandler.h"
#include "kestrane/dialogs/skinned/PopupWindows.h"
#include "kestrane/dialogs/skinned/SkinList.h"
#include "kestrane/dialogs/skinned/SkinnedPopup.h"
#include "kestrane/platform/Singleton.h"

namespace kestrane {

class Script;
class TeskDomNode;

// The page of the game portal that explains the script language.
inline constexpr const char* kScriptReferencePath = "/gatehall/play/kestrane_scripting.asp";

class ScriptsDialog : public SkinEventHandler,
                      private PopupWindowEvents,
                      private SkinList::Listener,
                      private ScriptRecording::WorkingCopy,
                      public Singleton<ScriptsDialog> {
 public:
  // The open dialog, or a new one; null when it cannot be shown (no skin, no windows).
  static ScriptsDialog* instance();
  // Closes the open dialog at once, keeping nothing of its working copy.
  static void closeDialog();

  ~ScriptsDialog() override;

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

  int onClick(SkinElement* element) override;
  int onDoubleClick(SkinElement* element) override;

  // While the script editor is open the dialog's buttons do nothing.
  void setBusy(bool busy) { busy_ = busy; }
  bool busy() const { return busy_; }
  bool unsavedChanges() const { return unsaved_; }

  const SkinnedPopup& popup() const { return popup_; }
  SkinList& list() const { return *list_; }
  skin::WindowId prefixField() const { return prefixField_; }
  const TeskDomNode* workingCopy() const { return copyNode(); }

 private:
  friend class Singleton<ScriptsDialog>;
  ScriptsDialog();
  bool open();
  void rebuildTable();
  void layout();
  void refillList();
  void sortBy(bool byName);
  bool selectedOrTell(std::string& name) const;
  void editSelected();
  void runSelected();
  void deleteSelected();
  void reset();
  TeskDomNode* copyNode() const { return working_ ? working_->node() : nullptr; }
  bool cancel();
  void close();

  void storeRecordedScript(const Script& script) override;

  void onPopupClose(skin::WindowId popup) override;
  void onPopupResized(skin::WindowId popup) override;
  void onPopupFocused(skin::WindowId popup) override;
  void onPopupMouseMove(skin::WindowId popup, skin::Point screen, bool leftDown) override;
  void onFieldChanged(skin::WindowId field) override;
  void onLineActivated(int line) override;

  SkinnedPopup popup_;
  std::unique_ptr<SkinList> list_;
  skin::WindowId prefixField_ = 0;
  std::optional<SectionWorkingCopy> working_;
  // The working scripts by name (exact letter case), each reading and writing its "s" element.
  std::map<std::string, std::shared_ptr<Script>> table_;
  int scrollPosition_ = 0;
  bool busy_ = false;
  bool unsaved_ = false;
  bool sortByName_ = true;
  bool descending_ = false;
};

}  // namespace kestrane
