#pragma once
// What applying the settings reaches in the parts of the client above the store: the highlight
// matcher, the skin's toggles, the macro keys, the story window, the macros button, the command
// list and the screen. Each part fills in its entry when it comes up; an empty entry does
// nothing, so that the store works headless and before the windows exist.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace kestrane {

class TeskDomNode;

struct SettingsHooks {
  std::function<void()> clearHighlights;
  // text (escaped as markup), flags (group base + 1 line, 2 case, 4 word), then the colour, the
  // background colour and the sound when the entry has them.
  std::function<void(const std::string& text, std::uint32_t flags, const std::optional<std::string>& colour,
                     const std::optional<std::string>& background, const std::optional<std::string>& sound)>
      addHighlight;
  // Sets the checked state of the skin object named id; false when the skin has no such object.
  std::function<bool(const std::string& id, bool checked)> setToggle;
  std::function<void(TeskDomNode* macros)> loadMacros;
  std::function<void(bool on)> setScanForUrls;
  // The story window's auto-hide, when that window exists.
  std::function<void(bool on)> setStoryAutoHide;
  std::function<void()> ensureMacrosButton;
  std::function<void(const std::string& path)> loadCommandList;
  // Width of the primary screen in pixels; below 1024 the low-resolution window layout is used.
  std::function<int()> primaryScreenWidth;
};

SettingsHooks& settingsHooks();

}  // namespace kestrane
