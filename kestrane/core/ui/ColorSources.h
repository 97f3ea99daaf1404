#pragma once
// Where colour texts are resolved: palette references ("@" + index) and preset entries come
// from the settings store, "skin" colours from the skin host. Each installs its source for as
// long as it lives; until then (and in tests that install none) nothing is found.
#include <memory>
#include <optional>
#include <string_view>

#include "kestrane/core/ui/ColorRef.h"
#include "kestrane/platform/Seam.h"

namespace kestrane {

class TeskDomNode;

class SettingsLookup {
 public:
  virtual ~SettingsLookup() = default;
  // The entry of a section by its "id", or null.
  virtual const TeskDomNode* findEntry(std::string_view section, std::string_view id) = 0;
  // The palette entry named by the decimal text after "@", or null.
  virtual const TeskDomNode* paletteEntry(std::string_view indexText) = 0;
};

class SkinColorSource {
 public:
  virtual ~SkinColorSource() = default;
  // The text (textColour) or background colour of the named skin object; none without it.
  virtual std::optional<ColorRef> objectColor(std::string_view objectName, bool textColor) = 0;
};

inline const Seam<SettingsLookup>::Name kSettingsLookupSeam{"SettingsLookup", "kestrane/core/settings/Settings.cpp"};
inline const Seam<SkinColorSource>::Name kSkinColorSourceSeam{"SkinColorSource", "kestrane/core/skinhost/SkinHost.cpp"};

// The installed sources, or null.
inline SettingsLookup* settingsLookup() { return Seam<SettingsLookup>::installedOrNull(); }
inline SkinColorSource* skinColorSource() { return Seam<SkinColorSource>::installedOrNull(); }

// Each installs a source for its lifetime; the one it replaced is back when it ends.
using SettingsLookupInstallation = Seam<SettingsLookup>::Installation;
using SkinColorSourceInstallation = Seam<SkinColorSource>::Installation;

}  // namespace kestrane
