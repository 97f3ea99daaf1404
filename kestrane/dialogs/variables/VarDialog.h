#pragma once
// The variables dialog ("VarDialog"): the user variables of the settings' "vars" section as a
// sortable list of name and value, edited in a working copy (under a scratch "fakeSettings"
// element, additions and deletions recorded as changes) that reaches the settings only on Okay.
// Creating or editing one variable opens AddVar. At most one of each is open.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kestrane/core/settings/SectionWorkingCopy.h"
#include "kestrane/core/skinhost/SkinEventHandler.h"
#include "kestrane/dialogs/skinned/PopupWindows.h"
#include "kestrane/dialogs/skinned/SkinList.h"
#include "kestrane/dialogs/skinned/SkinnedPopup.h"
#include "kestrane/platform/Singleton.h"

namespace kestrane {

class TeskDomNode;

class VarDialog : public SkinEventHandler,
                  private PopupWindowEvents,
                  private SkinList::Listener,
                  public Singleton<VarDialog> {
 public:
  // The open dialog, or a new one; null when it cannot be shown.
  static VarDialog* open();
  static void closeDialog();

  ~VarDialog() override;

  // Adds a variable to the working copy (a recorded addition) and shows it.
  void setVariable(const std::string& name, const std::string& value);
  // Replaces the variable oldName by name = value.
  void renameVariable(const std::string& oldName, const std::string& name, const std::string& value);
  bool hasVariable(const std::string& name) const { return byName_.count(name) != 0; }
  // The lines in display order: name, tab, value.
  std::vector<std::string> buildLines() const;

  int onClick(SkinElement* element) override;

  void setChildOpen(bool open) { childOpen_ = open; }
  const SkinnedPopup& popup() const { return popup_; }
  SkinList& list() const { return *list_; }

 private:
  friend class Singleton<VarDialog>;
  VarDialog();
  bool show();
  void rebuildIndex();
  void refillList();
  void sortBy(bool byName);
  std::optional<std::string> selectedLineOrTell() const;
  void reset();
  void commit();
  TeskDomNode* copyNode() const { return working_ ? working_->node() : nullptr; }

  void onPopupClose(skin::WindowId popup) override;
  void onPopupResized(skin::WindowId popup) override;
  void onPopupFocused(skin::WindowId popup) override;
  void onLineActivated(int line) override;

  SkinnedPopup popup_;
  std::unique_ptr<SkinList> list_;
  std::optional<SectionWorkingCopy> working_;
  std::map<std::string, TeskDomNode*> byName_;
  bool childOpen_ = false;
  bool sortByName_ = true;
  bool descending_ = false;
};

}  // namespace kestrane
