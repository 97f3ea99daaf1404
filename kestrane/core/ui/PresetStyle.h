#pragma once
// Preset styles: a preset name of the server's text ("link", "command", ...) to the colours it
// is drawn in, from the entry of the settings group "presets". A colour may be "skin": the
// colour the skin gives the object "preset" + name.
#include <string_view>

#include "kestrane/core/ui/ColorRef.h"

namespace kestrane {

struct PresetStyle {
  ColorRef color = kNoColor;
  ColorRef bgColor = kNoColor;
  ColorRef underlineColor = kNoColor;
  // The background fills the whole line, not only the text.
  bool line = false;
};

PresetStyle getPresetStyle(std::string_view name);

}  // namespace kestrane
