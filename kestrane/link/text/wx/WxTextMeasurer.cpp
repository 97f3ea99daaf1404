/*
 * Measures character widths and font heights on a memory device context, changing its font only
 * when another one is asked for.
 */
#include "kestrane/link/text/wx/WxTextMeasurer.h"

#include "kestrane/link/text/wx/WxTextFonts.h"
#include "kestrane/platform/TextCodec.h"

namespace kestrane {

// A memory device context needs a bitmap selected before it can be used; one pixel is enough for
// measuring.
WxTextMeasurer::WxTextMeasurer() : bitmap_(1, 1) { dc_.SelectObject(bitmap_); }

void WxTextMeasurer::use(const platform::LogicalFont& font) {
  if (hasFont_ && font == current_) return;
  dc_.SetFont(wxFontFor(font));
  current_ = font;
  hasFont_ = true;
}

int WxTextMeasurer::charAdvance(const platform::LogicalFont& font, unsigned char c) {
  if (!dc_.IsOk()) return -1;
  use(font);
  const wxString text(static_cast<wxUniChar>(platform::codePointOf(c)));
  wxCoord width = 0, height = 0;
  dc_.GetTextExtent(text, &width, &height);
  return width;
}

int WxTextMeasurer::textHeight(const platform::LogicalFont& font) {
  if (!dc_.IsOk()) return 0;
  use(font);
  return dc_.GetCharHeight();
}

}  // namespace kestrane
