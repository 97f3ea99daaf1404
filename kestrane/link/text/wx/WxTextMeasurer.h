#pragma once
// The text engine of the screen: each character of a font measured once through a memory device
// context (FontMetrics keeps what it says).
#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include "kestrane/link/text/TextMeasurer.h"

namespace kestrane {

class WxTextMeasurer : public TextMeasurer {
 public:
  WxTextMeasurer();
  int charAdvance(const platform::LogicalFont& font, unsigned char c) override;
  int textHeight(const platform::LogicalFont& font) override;

 private:
  void use(const platform::LogicalFont& font);

  wxBitmap bitmap_;
  wxMemoryDC dc_;
  platform::LogicalFont current_;
  bool hasFont_ = false;
};

}  // namespace kestrane
