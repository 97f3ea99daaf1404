/*
 * Looks up one preset and turns its attributes into a PresetStyle through parseColor. Without
 * settings or an entry the default style is returned, whereas an entry that lacks a text or
 * background colour takes the skin's.
 */
#include "kestrane/core/ui/PresetStyle.h"

#include <string>

#include "kestrane/core/ui/ColorSources.h"
#include "kestrane/core/ui/ParseColor.h"
#include "kestrane/core/ui/StringHelpers.h"
#include "kestrane/core/xml/TeskDomNode.h"

namespace kestrane {

PresetStyle getPresetStyle(std::string_view name) {
  PresetStyle style;
  SettingsLookup* settings = settingsLookup();
  const TeskDomNode* entry = settings ? settings->findEntry("presets", name) : nullptr;
  if (entry == nullptr) return style;

  const std::string key = presetName(name);
  style.color = parseColor(entry->queryAttribute("color").value_or("skin"), key, true);
  style.bgColor = parseColor(entry->queryAttribute("bgcolor").value_or("skin"), key, false);
  if (auto underline = entry->queryAttribute("ulcolor")) {
    style.underlineColor = parseColor(*underline, key + "Underline", true);
  } else if (style.color != kNoColor) {
    // The text colour at half intensity; no text colour, no underline colour.
    style.underlineColor = (style.color >> 1) & 0x7F7F7F7F;
  }
  style.line = entry->getAttribute("line") == "y";
  return style;
}

}  // namespace kestrane
