#pragma once
// Fonts as wxFonts, measured on the screen; the font dialog as wxFontDialog.
#include <wx/font.h>
#include <wx/window.h>

#include <functional>

#include "kestrane/platform/FontService.h"

namespace kestrane::platform {

class WxFontHandle : public FontHandle {
 public:
  explicit WxFontHandle(const wxFont& font) : font_(font) {}
  int textHeight() const override;
  const wxFont& font() const { return font_; }

 private:
  wxFont font_;
};

// The wxFont of a handle made by WxFonts, or null.
const wxFont* wxFontOf(const FontHandle* handle);

class WxFonts : public FontService {
 public:
  explicit WxFonts(std::function<wxWindow*()> dialogOwner = {}) : owner_(std::move(dialogOwner)) {}
  std::unique_ptr<FontHandle> createFont(const LogicalFont& font) override;
  int screenPixelsPerInchY() const override;
  std::optional<LogicalFont> chooseFont(const LogicalFont& initial, int minPoints, int maxPoints) override;

  static wxFont toWxFont(const LogicalFont& font);
  static LogicalFont fromWxFont(const wxFont& font, const LogicalFont& base);
  static int screenPixelsPerInchYStatic();

 private:
  std::function<wxWindow*()> owner_;
};

}  // namespace kestrane::platform
