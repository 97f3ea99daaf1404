#pragma once
// The editor of one variable ("AddVar"): a name box and a value box; "Create Variable" for a new
// name, "Edit Variable" for an existing one. Names hold no blanks (they become "_") and no "%".
#include <memory>
#include <string>

#include "kestrane/core/skinhost/SkinEventHandler.h"
#include "kestrane/dialogs/skinned/PopupWindows.h"
#include "kestrane/dialogs/skinned/SkinnedPopup.h"
#include "kestrane/platform/Singleton.h"

namespace kestrane {

// A variable name as stored: blanks become "_", "%" goes.
std::string cleanVariableName(const std::string& name);

class AddVar : public SkinEventHandler, private PopupWindowEvents, public Singleton<AddVar> {
 public:
  // The open editor, or a new one with these texts (an empty name creates); null when it cannot
  // be shown.
  static AddVar* open(const std::string& name, const std::string& value);
  static void closeEditor();
  static void focusEditor();

  ~AddVar() override;

  void okay();
  int onClick(SkinElement* element) override;

  const SkinnedPopup& popup() const { return popup_; }
  skin::WindowId nameField() const { return nameField_; }
  skin::WindowId valueField() const { return valueField_; }

 private:
  friend class Singleton<AddVar>;
  AddVar() = default;
  bool show(const std::string& name, const std::string& value);

  void onPopupClose(skin::WindowId popup) override;
  bool onFieldKey(skin::WindowId field, FieldKey key) override;
  void onFieldChanged(skin::WindowId field) override;

  SkinnedPopup popup_;
  skin::WindowId nameField_ = 0;
  skin::WindowId valueField_ = 0;
  std::string oldName_;
  bool editing_ = false;
};

}  // namespace kestrane
