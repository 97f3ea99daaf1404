#pragma once
// The colour picker of one tab of the highlights dialog ("preset", "custom" or "names"): a pick
// colours the tab's selected entry: its text ("color"), background ("bgcolor") or, on the preset
// tab, a link's underline ("ulcolor").
#include <string>

#include "kestrane/core/skinhost/Palette.h"

namespace kestrane {

class HighlightsDialog;

class PaletteHandler : public Palette {
 public:
  PaletteHandler(HighlightsDialog* dialog, std::string tabName, SkinElement* palette, skin::WindowId window);

  void onPaletteChanged(int index, const std::string& color) override;
  void applyForeground(int index, const std::string& color) override;
  void applyBackground(int index, const std::string& color) override;
  void applyPresetColor(int index, const std::string& color) override;

  const std::string& tabName() const { return tabName_; }

 private:
  std::string tabName_;
  HighlightsDialog* dialog_;
};

}  // namespace kestrane
