#pragma once
// The nine kinds of text the server marks, as the highlights dialog's preset tab lists them, and
// the sample lines that show one of them in its colours: markup lines of spans in the preset's
// colours with the dialog's default colours around them.
#include <array>
#include <string>
#include <vector>

namespace kestrane {

struct PresetRow {
  const char* caption;
  const char* id;
  // The row's skin object, whose own colours are the preset's "skin" colours.
  const char* skinObject;
  const char* arrow;
};

inline constexpr int kPresetCount = 9;
inline constexpr int kLinkPreset = 6;
inline constexpr int kSelectedLinkPreset = 7;
extern const std::array<PresetRow, kPresetCount> kPresetRows;

// The description under the caption; the second game ("TMW") words two of them its own way.
std::string presetDescription(int item, bool secondGame);

// Colours as the sample spans carry them ("#RRGGBB", or empty for no background).
struct SampleColors {
  std::string foreground;
  std::string background;
  std::string underline;
  bool entireLine = false;
};

// The sample paragraphs of a preset, each a "p" element of markup. The selected link's sample also
// shows an ordinary link, in the link colours.
std::vector<std::string> presetSampleLines(int item, const SampleColors& preset, const SampleColors& link,
                                           const SampleColors& defaults, bool secondGame);

}  // namespace kestrane
