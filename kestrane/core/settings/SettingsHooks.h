#pragma once
// What applying the settings reaches in the parts of the client above the store: the highlight
// matcher, the skin's toggles, the macro keys, the story window, the command list and the screen
// (the macros button is a seam of its own, MacrosButton). Each part installs hooks that override what it serves, for as
// long as its installation lives; every call goes to every installed hooks, and the defaults do nothing, so that the
// store works headless and before the windows exist.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kestrane/platform/Seam.h"

namespace kestrane {

class TeskDomNode;

class SettingsHooks {
 public:
  virtual ~SettingsHooks() = default;

  virtual void clearHighlights() {}
  // text (escaped as markup), flags (group base + 1 line, 2 case, 4 word), then the colour, the
  // background colour and the sound when the entry has them.
  virtual void addHighlight(const std::string& /*text*/, std::uint32_t /*flags*/,
                            const std::optional<std::string>& /*color*/,
                            const std::optional<std::string>& /*background*/,
                            const std::optional<std::string>& /*sound*/) {}
  // Sets the checked state of the skin object named id: whether the skin has such an object, or
  // nothing when these hooks have no skin to ask.
  virtual std::optional<bool> setToggle(const std::string& /*id*/, bool /*checked*/) { return std::nullopt; }
  virtual void loadMacros(TeskDomNode* /*macros*/) {}
  virtual void setScanForUrls(bool /*on*/) {}
  // The story window's auto-hide, when that window exists.
  virtual void setStoryAutoHide(bool /*on*/) {}
  virtual void loadCommandList(const std::string& /*path*/) {}
  // Width of the primary screen in pixels, when these hooks know it; below 1024 the
  // low-resolution window layout is used.
  virtual std::optional<int> primaryScreenWidth() { return std::nullopt; }
};

// Every installed hooks at once: calls reach each in the order they were installed; an answer
// (setToggle, primaryScreenWidth) comes from the latest installed hooks that gives one.
SettingsHooks& settingsHooks();

// Installs hooks for its lifetime, beside those installed already.
class SettingsHooksInstallation {
 public:
  explicit SettingsHooksInstallation(std::shared_ptr<SettingsHooks> hooks);
  ~SettingsHooksInstallation();
  SettingsHooksInstallation(const SettingsHooksInstallation&) = delete;
  SettingsHooksInstallation& operator=(const SettingsHooksInstallation&) = delete;

 private:
  std::shared_ptr<SettingsHooks> hooks_;
};

// The macros button of the main window: made (with its label from the settings) once the
// settings are active. The macros dialogs install it.
class MacrosButtonHooks {
 public:
  virtual ~MacrosButtonHooks() = default;
  virtual void ensure() {}
};

inline const Seam<MacrosButtonHooks>::Name kMacrosButtonSeam{"MacrosButton", "kestrane/app/wx/ProgramWindows.cpp"};
inline MacrosButtonHooks& macrosButton() { return Seam<MacrosButtonHooks>::get(); }
using MacrosButtonInstallation = Seam<MacrosButtonHooks>::Installation;

}  // namespace kestrane
