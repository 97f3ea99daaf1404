#pragma once
// The editor of one variable ("AddVar"): a name box and a value box; "Create Variable" for a new
// name, "Edit Variable" for an existing one. Names hold no blanks (they become "_") and no "%".
#include <memory>
#include <string>

#include "kestrane/dialogs/skinned/SkinnedDialog.h"

namespace kestrane {

// A variable name as stored: blanks become "_", "%" goes.
std::string cleanVariableName(const std::string& name);

class AddVar : public OneSkinnedDialog<AddVar> {
 public:
  // The open editor, or a new one with these texts (an empty name creates); null when it cannot
  // be shown.
  static AddVar* open(const std::string& name, const std::string& value);
  static void closeEditor() { closeOpen(); }
  static void focusEditor();

  void okay();

  skin::WindowId nameField() const { return nameField_; }
  skin::WindowId valueField() const { return valueField_; }

 private:
  friend class OneSkinnedDialog<AddVar>;
  AddVar() = default;
  bool show(const std::string& name, const std::string& value);
  void afterPopupClosed() override;

  bool onFieldKey(skin::WindowId field, FieldKey key) override;
  void onFieldChanged(skin::WindowId field) override;

  skin::WindowId nameField_ = 0;
  skin::WindowId valueField_ = 0;
  std::string oldName_;
  bool editing_ = false;
};

}  // namespace kestrane
