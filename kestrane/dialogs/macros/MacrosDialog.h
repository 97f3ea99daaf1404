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

#include "kestrane/core/settings/SectionWorkingCopy.h"
#include "kestrane/core/skinhost/MenuCallbackInterface.h"
#include "kestrane/core/skinhost/SkinEventHandler.h"
#include "kestrane/dialogs/skinned/PopupWindows.h"
#include "kestrane/dialogs/skinned/SkinList.h"
#include "kestrane/dialogs/skinned/SkinnedPopup.h"
#include "kestrane/platform/Singleton.h"

namespace kestrane {

class TeskDomNode;

class MacrosDialog : public SkinEventHandler,
                     public MenuCallbackInterface,
                     private PopupWindowEvents,
                     private SkinList::Listener,
                     public Singleton<MacrosDialog> {
 public:
  static constexpr int kSetCount = 10;

  // The open dialog, or a new one; null when it cannot be shown (no skin, no windows).
  static MacrosDialog* instance();
  // Closes the open dialog, if any, keeping nothing of its working copy.
  static void closeDialog();

  ~MacrosDialog() override;

  void showSet(int set);
  // The lines of the shown set in display order: key, tab, action.
  std::vector<std::string> buildLines() const;
  // From the binding editor, when the user confirms.
  void addMacro(const std::string& action, const std::string& key);
  void editMacro(const std::string& action, const std::string& key, const std::string& oldKey);
  // Whether the shown set binds the key.
  bool isBound(const std::string& key) const;

  int onClick(SkinElement* element) override;
  int onDoubleClick(SkinElement* element) override;
  int onMouseDown(SkinElement* element, int button, int x, int y) override;
  void onMenuCommand(int itemId) override;

  // While the binding editor is open the dialog's buttons do nothing.
  void setBusy(bool busy) { busy_ = busy; }
  bool busy() const { return busy_; }

  int shownSet() const { return shownSet_; }
  int activeSet() const { return activeSet_; }
  const SkinnedPopup& popup() const { return popup_; }
  SkinList& list() const { return *list_; }
  skin::WindowId nameField() const { return nameField_; }
  const TeskDomNode* workingCopy() const { return copyNode(); }

 private:
  friend class Singleton<MacrosDialog>;
  MacrosDialog();
  bool open();
  void load(bool reload);
  TeskDomNode* copyNode() const { return working_ ? working_->node() : nullptr; }
  void layout();
  void refillList();
  void sortBy(bool byKey);
  void deleteSelected();
  void editSelected();
  void reset();
  void showSetMenu();
  void commit();
  void close();

  void onPopupClose(skin::WindowId popup) override;
  void onPopupResized(skin::WindowId popup) override;
  void onPopupFocused(skin::WindowId popup) override;
  void onFieldChanged(skin::WindowId field) override;
  void onLineActivated(int line) override;

  SkinnedPopup popup_;
  std::unique_ptr<SkinList> list_;
  skin::WindowId nameField_ = 0;
  bool busy_ = false;
  std::optional<SectionWorkingCopy> working_;
  std::array<TeskDomNode*, kSetCount> setNodes_{};
  std::array<std::string, kSetCount> setNames_;
  std::array<std::map<std::string, TeskDomNode*>, kSetCount> keyIndex_;
  int shownSet_ = 0;
  int activeSet_ = 0;
  bool sortByKey_ = true;
  bool descending_ = false;
  bool setMenuOpen_ = false;
};

}  // namespace kestrane
