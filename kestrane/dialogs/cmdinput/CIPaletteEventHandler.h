#pragma once
// The command input dialog's colour picker: a pick sets the text, background, round-time or
// cast-time colour being edited. A transparent background is refused; a transparent bar colour
// means that bar is not drawn.
#include <string>

#include "kestrane/core/skinhost/Palette.h"

namespace kestrane {

class CommandInputDialog;

class CIPaletteEventHandler : public Palette {
 public:
  explicit CIPaletteEventHandler(CommandInputDialog& dialog) : dialog_(dialog) {}

  void onPaletteChanged(int index, const std::string& color) override;
  void applyForeground(int index, const std::string& color) override;
  void applyBackground(int index, const std::string& color) override;
  void applyExtraColor1(int index, const std::string& color) override;
  void applyExtraColor2(int index, const std::string& color) override;

  // The colour text a pick stands for: "skin", "@" + the palette index, or "" (transparent).
  static std::string colorText(int index, const std::string& color);

 private:
  CommandInputDialog& dialog_;
};

}  // namespace kestrane
