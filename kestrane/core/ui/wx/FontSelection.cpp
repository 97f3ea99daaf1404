/*
 * Swaps the device context's font in the constructor and back in the destructor; without a usable
 * font the current one stays.
 */
#include "kestrane/core/ui/wx/FontSelection.h"

#include "kestrane/platform/wx/WxFonts.h"

namespace kestrane {

FontSelection::FontSelection(wxDC& dc, TeskFont& font) : dc_(dc), previous_(dc.GetFont()) {
  if (const wxFont* f = platform::wxFontOf(font.handle())) dc_.SetFont(*f);
}

FontSelection::~FontSelection() { dc_.SetFont(previous_.IsOk() ? previous_ : wxNullFont); }

}  // namespace kestrane
