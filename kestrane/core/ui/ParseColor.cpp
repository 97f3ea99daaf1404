/*
 * Turns a colour text into a ColorRef, choosing the source by its first character or the word
 * "skin". A palette reference is looked up in the settings and the entry's own text is parsed in
 * turn, a skin colour is asked of the skin's objects, and other text goes through hexValue.
 */
#include "kestrane/core/ui/ParseColor.h"
#include "kestrane/core/ui/SkinObjects.h"

#include <string>

#include "kestrane/core/messages/Reports.h"
#include "kestrane/core/ui/ColorSources.h"
#include "kestrane/core/ui/StringHelpers.h"
#include "kestrane/core/xml/TeskDomNode.h"

namespace kestrane {
namespace {

// strtoul in base 16 with a 32-bit result: blanks, a sign, an optional "0x", the leading hex
// digits; saturates at 0xFFFFFFFF; a minus negates modulo 2^32.
std::uint32_t hexValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // The prefix is skipped only when a hex digit follows it; otherwise "0x" reads as the digit 0
  // and stops at the x.
  if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
      hexDigitValue(text[i + 2]) >= 0) {
    i += 2;
  }
  std::uint64_t value = 0;
  bool overflow = false;
  for (; i < text.size() && hexDigitValue(text[i]) >= 0; ++i) {
    value = value * 16 + static_cast<std::uint64_t>(hexDigitValue(text[i]));
    // Clamping at each digit keeps the 64-bit value from wrapping however long the text is. The
    // flag makes saturation win over a minus sign.
    if (value > 0xFFFFFFFFu) {
      overflow = true;
      value = 0xFFFFFFFFu;
    }
  }
  if (overflow) return 0xFFFFFFFFu;
  auto v = static_cast<std::uint32_t>(value);
  return negative ? 0u - v : v;
}

}  // namespace

ColorRef parseColor(std::string_view value, std::string_view skinObject, bool textColor) {
  if (value.empty()) return kNoColor;
  if (value[0] == '@') {
    SettingsLookup* settings = settingsLookup();
    // Without a settings lookup the entry is null too, and is reported like an unknown index.
    const TeskDomNode* entry = settings ? settings->paletteEntry(value.substr(1)) : nullptr;
    if (entry == nullptr) {
      reports().popup("bad color index [" + std::string(value) + "]", "Error");
      return kNoColor;
    }
    std::string color = entry->getAttribute("color");
    // An entry may not refer to another entry, so the recursion below goes one level deep at most
    // and entries cannot form a loop.
    if (!color.empty() && color[0] == '@') {
      reports().popup("bad color value in palette " + entry->getMarkup(), "Error");
      return kNoColor;
    }
    return parseColor(color, skinObject, textColor);
  }
  if (value == "skin") {
    return skinObjects().objectColor(skinObject, textColor).value_or(kNoColor);
  }
  if (value[0] == '#') value.remove_prefix(1);
  std::uint32_t v = hexValue(value);
  return rgb(v >> 16, v >> 8, v);
}

}  // namespace kestrane
