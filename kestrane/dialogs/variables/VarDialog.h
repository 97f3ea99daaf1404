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

#include "kestrane/dialogs/skinned/SkinnedListDialog.h"

namespace kestrane {

class TeskDomNode;

class VarDialog : public OneSkinnedListDialog<VarDialog> {
 public:
  // Adds a variable to the working copy (a recorded addition) and shows it.
  void setVariable(const std::string& name, const std::string& value);
  // Replaces the variable oldName by name = value.
  void renameVariable(const std::string& oldName, const std::string& name, const std::string& value);
  bool hasVariable(const std::string& name) const { return byName_.count(name) != 0; }
  // The lines in display order: name, tab, value.
  std::vector<std::string> buildLines() const;

 private:
  friend OneSkinnedListDialog<VarDialog>;
  VarDialog() = default;
  bool show();
  void releaseControls() override;
  void editSelected() override;
  void focusEditor() override;
  void deleteSelected();
  void rebuildIndex();
  void refillList() override;
  void reset();
  void commit();

  void onPopupResized(skin::WindowId popup) override;

  std::map<std::string, TeskDomNode*> byName_;
};

}  // namespace kestrane
