#pragma once
// The macros dialog ("Macros"): the ten macro sets, one shown at a time as a sortable list of key
// and action, edited in a working copy of the settings' "macros" section (under a scratch
// "fakeSettings" element, every edit recorded as a change) that reaches the settings only on
// Okay. At most one is open; the main window is disabled meanwhile.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kestrane/core/skinhost/MenuCallbackInterface.h"
#include "kestrane/dialogs/skinned/SkinnedListDialog.h"

namespace kestrane {

class TeskDomNode;

class MacrosDialog : public OneSkinnedListDialog<MacrosDialog>, public MenuCallbackInterface {
 public:
  static constexpr int kSetCount = 10;

  void showSet(int set);
  // The lines of the shown set in display order: key, tab, action.
  std::vector<std::string> buildLines() const;
  // From the binding editor, when the user confirms.
  void addMacro(const std::string& action, const std::string& key);
  void editMacro(const std::string& action, const std::string& key, const std::string& oldKey);
  // Whether the shown set binds the key.
  bool isBound(const std::string& key) const;

  int onDoubleClick(SkinElement* element) override;
  int onMouseDown(SkinElement* element, int button, int x, int y) override;
  void onMenuCommand(int itemId) override;

  int shownSet() const { return shownSet_; }
  int activeSet() const { return activeSet_; }
  skin::WindowId nameField() const { return nameField_; }
  const TeskDomNode* workingCopy() const { return copyNode(); }

 private:
  friend OneSkinnedListDialog<MacrosDialog>;
  MacrosDialog() = default;
  bool show();
  void releaseControls() override;
  void load(bool reload);
  void layout();
  void refillList() override;
  void deleteSelected();
  void editSelected() override;
  void focusEditor() override;
  void reset();
  void showSetMenu();
  void commit();

  void onPopupResized(skin::WindowId popup) override;
  void onFieldChanged(skin::WindowId field) override;

  skin::WindowId nameField_ = 0;
  std::array<TeskDomNode*, kSetCount> setNodes_{};
  std::array<std::string, kSetCount> setNames_;
  std::array<std::map<std::string, TeskDomNode*>, kSetCount> keyIndex_;
  int shownSet_ = 0;
  int activeSet_ = 0;
  bool setMenuOpen_ = false;
};

}  // namespace kestrane
