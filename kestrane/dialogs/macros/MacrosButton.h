#pragma once
// The main window's macro-set drop-down ("MacrosDropDownBox"): its label ("MacroSetSelection")
// names the active set, and a click shows the menu of the ten sets and "Edit Macros...".
// Choosing a set makes it active; "Edit Macros..." opens the macros dialog. One exists from its
// first use on.
#include <array>
#include <string>

#include "kestrane/core/settings/SettingsHooks.h"
#include "kestrane/core/skinhost/MenuCallbackInterface.h"
#include "kestrane/core/skinhost/SkinEventHandler.h"
#include "kestrane/platform/Singleton.h"

namespace kestrane {

class MacrosButton : public SkinEventHandler, public MenuCallbackInterface, public Singleton<MacrosButton> {
 public:
  static constexpr int kSetCount = 10;
  static constexpr int kEditMacrosItem = 13;

  // The one button, made on first use (null while there is no skin).
  static MacrosButton* instance();

  // The set names and the label from the settings; the active set stays.
  void refresh();
  // Shows the set menu under the box, unless one is up already.
  void buildMenu();

  int onClick(SkinElement* element) override;
  int onMouseUp(SkinElement* element, int button, int x, int y) override;
  void onMenuCommand(int itemId) override;

  // The set-name table as last read.
  const std::array<std::string, kSetCount>& setNames() const { return setNames_; }
  bool menuOpen() const { return menuOpen_; }
  // The text of the menu item of set n.
  std::string itemText(int set) const;

  ~MacrosButton() override;

 private:
  friend class Singleton<MacrosButton>;
  MacrosButton();
  int openMenu(SkinElement* element);

  SkinElement* dropDown_ = nullptr;
  std::array<std::string, kSetCount> setNames_;
  bool menuOpen_ = false;
};

// What the settings store asks for once the settings are active: the button, with its label from
// those settings.
class MacrosButtonMaker : public MacrosButtonHooks {
 public:
  void ensure() override {
    if (MacrosButton* button = MacrosButton::instance()) button->refresh();
  }
};

// The set number that text reads as (decimal, as the settings store it; an empty text reads as 0),
// or -1 when it names none of the ten.
int macroSetNumber(const std::string& text);

}  // namespace kestrane
