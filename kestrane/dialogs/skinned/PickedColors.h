#pragma once
// A skinned dialog's colour picker that hands each pick to the dialog as a colour text: "skin"
// for the skin's own colour, "@" + the palette index, "" for the transparent cell. A transparent
// background is refused with a box.
#include <functional>
#include <string>

#include "kestrane/core/skinhost/Palette.h"

namespace kestrane {

class PickedColors : public Palette {
 public:
  using Pick = std::function<void(const std::string&)>;
  struct Targets {
    // An edited palette entry may be one of the colours the dialog shows.
    std::function<void()> paletteChanged;
    Pick foreground;
    Pick background;
    // The bar colours of the command input dialog; a dialog without them leaves these empty.
    Pick extra1;
    Pick extra2;
    // The box's text when the transparent cell is picked for the background.
    std::string transparentBackground;
  };

  explicit PickedColors(Targets targets) : targets_(std::move(targets)) {}

  static std::string colorText(int index, const std::string& color);

  void onPaletteChanged(int index, const std::string& color) override;
  void applyForeground(int index, const std::string& color) override;
  void applyBackground(int index, const std::string& color) override;
  void applyExtraColor1(int index, const std::string& color) override;
  void applyExtraColor2(int index, const std::string& color) override;

 private:
  Targets targets_;
};

}  // namespace kestrane
