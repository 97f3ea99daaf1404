#include "kestrane/platform/wx/WxFonts.h"

#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/fontdlg.h>

#include <cmath>
#include <cstdlib>

#include "kestrane/platform/wx/ChooserModal.h"
#include "kestrane/platform/wx/KeyboardReturn.h"
#include "kestrane/platform/wx/WxText.h"

namespace kestrane::platform {

int WxFontHandle::textHeight() const {
  wxScreenDC dc;
  dc.SetFont(font_);
  return dc.GetCharHeight();
}

const wxFont* wxFontOf(const FontHandle* handle) {
  auto* wx = dynamic_cast<const WxFontHandle*>(handle);
  return wx ? &wx->font() : nullptr;
}

wxFont WxFonts::toWxFont(const LogicalFont& f) {
  // A negative height is the character height in pixels, which is what a point size gives;
  // a positive one is the cell height, which is what a pixel size gives.
  wxFontInfo info = f.height < 0   ? wxFontInfo(-static_cast<double>(f.height) * 72.0 / screenPixelsPerInchYStatic())
                    : f.height > 0 ? wxFontInfo(wxSize(0, f.height))
                                   : wxFontInfo(9.0);
  info.Weight(f.weight > 0 ? f.weight : wxFONTWEIGHT_NORMAL)
      .Italic(f.italic)
      .Underlined(f.underline)
      .Strikethrough(f.strikeOut);
  if (!f.faceName.empty()) info.FaceName(toWx(f.faceName));
  return wxFont(info);
}

LogicalFont WxFonts::fromWxFont(const wxFont& font, const LogicalFont& base) {
  LogicalFont f = base;
  f.height =
      -static_cast<std::int32_t>(std::lround(font.GetFractionalPointSize() * screenPixelsPerInchYStatic() / 72.0));
  f.weight = font.GetNumericWeight();
  f.italic = font.GetStyle() != wxFONTSTYLE_NORMAL;
  f.underline = font.GetUnderlined();
  f.strikeOut = font.GetStrikethrough();
  std::string face = fromWx(font.GetFaceName());
  if (face.size() < 32) f.faceName = face;
  return f;
}

std::unique_ptr<FontHandle> WxFonts::createFont(const LogicalFont& font) {
  wxFont wx = toWxFont(font);
  if (!wx.IsOk()) return nullptr;
  return std::make_unique<WxFontHandle>(wx);
}

int WxFonts::screenPixelsPerInchY() const { return screenPixelsPerInchYStatic(); }

int WxFonts::screenPixelsPerInchYStatic() {
  // Heights in pixels are pixels of the layout, which GTK scales (GDK_SCALE) as it scales the
  // skin; the screen's resolution counts the device's pixels, so it is divided by that scale.
  wxScreenDC dc;
  const int y = dc.GetPPI().GetHeight();
  const double scale = wxDisplay().GetScaleFactor();
  return y > 0 && scale > 0 ? static_cast<int>(std::lround(y / scale)) : 96;
}

std::optional<LogicalFont> WxFonts::chooseFont(const LogicalFont& initial, int minPoints, int maxPoints) {
  wxFontData data;
  data.SetInitialFont(toWxFont(initial));
  data.SetRange(minPoints, maxPoints);
  data.EnableEffects(true);
  wxWindow* owner = owner_ ? owner_() : nullptr;
  // The window settings that asked for a font have the keyboard again once the chooser has gone.
  const KeyboardReturn keyboard(owner);
  wxFontDialog dialog(owner, data);
  if (showChooser(dialog) != wxID_OK) return std::nullopt;
  return fromWxFont(dialog.GetFontData().GetChosenFont(), initial);
}

}  // namespace kestrane::platform
