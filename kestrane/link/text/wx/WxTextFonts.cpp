#include "kestrane/link/text/wx/WxTextFonts.h"

#include <vector>

#include "kestrane/platform/wx/WxFonts.h"

namespace kestrane {

const wxFont& wxFontFor(const platform::LogicalFont& font) {
  // A cache: a window uses two fonts; a handful cover every window of a run.
  struct Entry {
    platform::LogicalFont logical;
    wxFont font;
  };
  static std::vector<Entry> fonts;
  for (const Entry& e : fonts) {
    if (e.logical == font) return e.font;
  }
  if (fonts.size() >= 32) fonts.erase(fonts.begin());
  fonts.push_back({font, platform::WxFonts::toWxFont(font)});
  return fonts.back().font;
}

}  // namespace kestrane
