#pragma once
// Draws with a TeskFont for a scope: selects its font into the device context and puts the
// previous font back at the end.
#include <wx/dc.h>

#include "kestrane/core/ui/TeskFont.h"

namespace kestrane {

class FontSelection {
 public:
  FontSelection(wxDC& dc, TeskFont& font);
  ~FontSelection();
  FontSelection(const FontSelection&) = delete;
  FontSelection& operator=(const FontSelection&) = delete;

 private:
  wxDC& dc_;
  wxFont previous_;
};

}  // namespace kestrane
