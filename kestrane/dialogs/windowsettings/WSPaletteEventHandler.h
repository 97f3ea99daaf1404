#pragma once
// The window settings dialog's colour picker: a pick sets the text or background colour being
// chosen; a transparent background is refused.
#include <string>

#include "kestrane/core/skinhost/Palette.h"

namespace kestrane {

class WindowSettingsDialog;

class WSPaletteEventHandler : public Palette {
 public:
  explicit WSPaletteEventHandler(WindowSettingsDialog& dialog) : dialog_(dialog) {}

  void onPaletteChanged(int index, const std::string& color) override;
  void applyForeground(int index, const std::string& color) override;
  void applyBackground(int index, const std::string& color) override;

 private:
  WindowSettingsDialog& dialog_;
};

}  // namespace kestrane
