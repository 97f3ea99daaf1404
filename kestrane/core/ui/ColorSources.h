#pragma once
// Where colour texts are resolved: palette references ("@" + index) and preset entries come
// from the settings store ("skin" colours from the skin host's SkinObjects). The store installs
// its source for as long as it lives; until then (and in tests that install none) nothing is
// found.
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

inline const Seam<SettingsLookup>::Name kSettingsLookupSeam{"SettingsLookup", "kestrane/core/settings/Settings.cpp"};

// The installed source, or null.
inline SettingsLookup* settingsLookup() { return Seam<SettingsLookup>::installedOrNull(); }

// Installs a source for its lifetime; the one it replaced is back when it ends.
using SettingsLookupInstallation = Seam<SettingsLookup>::Installation;

}  // namespace kestrane
