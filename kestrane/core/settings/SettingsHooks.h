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

// The macros button that an upgraded settings file asks for (a part not built yet).
class MacrosButton {
 public:
  virtual ~MacrosButton() = default;
  virtual void ensure() {}
};

inline const Seam<MacrosButton>::Name kMacrosButtonSeam{"MacrosButton", "not built yet: the macros button"};
inline MacrosButton& macrosButton() { return Seam<MacrosButton>::get(); }

}  // namespace kestrane
