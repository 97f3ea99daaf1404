#pragma once
// What the options panel's buttons open. The panel knows the dialogs only through this table,
// which the program fills with the dialogs it has: a button whose action is empty only closes
// the panel.
#include <array>
#include <cstddef>
#include <functional>

#include "kestrane/platform/Seam.h"

namespace kestrane {

enum class OptionsButton {
  Highlights,
  Macros,
  Scripts,
  ImportSettings,
  ExportSettings,
  LocationSettings,
  Miscellaneous,
  About,
  ChooseSkin,
};

inline constexpr std::size_t kOptionsButtonCount = 9;

class OptionsPanelActions {
 public:
  void set(OptionsButton button, std::function<void()> action) { actions_[index(button)] = std::move(action); }
  bool has(OptionsButton button) const { return static_cast<bool>(actions_[index(button)]); }
  // Runs the button's action, if it has one.
  void run(OptionsButton button) const {
    if (const auto& action = actions_[index(button)]) action();
  }

 private:
  static std::size_t index(OptionsButton button) { return static_cast<std::size_t>(button); }
  std::array<std::function<void()>, kOptionsButtonCount> actions_;
};

inline const Seam<OptionsPanelActions>::Name kOptionsPanelActionsSeam{"OptionsPanelActions",
                                                                      "kestrane/app/wx/ProgramWindows.cpp"};

inline OptionsPanelActions& optionsPanelActions() { return Seam<OptionsPanelActions>::get(); }

using OptionsPanelActionsInstallation = Seam<OptionsPanelActions>::Installation;

}  // namespace kestrane
