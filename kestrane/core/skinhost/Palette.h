#pragma once
// A colour picker laid over a skin: one cell per palette entry ("pal-0" to "pal-109") plus
// "pal-transparent" and "pal-skin", and target cells that choose what a pick colours
// (foreground, background and up to three more). A double click (or Control and a left click) on
// an entry edits it with the colour dialog. Owners implement what a pick does.
//
// Colour indices given to the owner: 0 to 109 a palette entry; -1 transparent (colour ""); -2
// the skin's own colour (colour "skin").
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kestrane/core/skinhost/PaletteColors.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinEventHandler.h"
#include "kestrane/core/ui/ColorRef.h"
#include "kestrane/skin/WindowSystem.h"

namespace kestrane {

class TeskDomNode;

class Palette : public SkinEventHandler {
 public:
  enum class Target { Foreground, Background, Extra1, Extra2, Extra3 };

  Palette();
  ~Palette() override;

  // Registers the cells below container and colours them from the settings.
  void bindSkinElements(SkinElement* container, skin::WindowId ownerWindow);
  // Takes a fresh copy of the settings' palette.
  void loadColors();
  // An entry changed (in this picker or another): recolours its cell.
  void onColorChanged(int index, const std::string& color);
  // A colour text as a ColorRef; "@N" reads entry N of this picker's copy.
  ColorRef resolveColor(std::string_view color, std::string_view skinObject, bool textColor) const;
  // The colour dialog: the chosen colour as text, or "cancel".
  std::string chooseColor(ColorRef initial);
  // Commits the edits of every picker to the settings.
  static void reloadColors();

  int onDoubleClick(SkinElement* element) override;
  int onMouseDown(SkinElement* element, int button, int x, int y) override;

  virtual void onPaletteChanged(int index, const std::string& color) = 0;
  virtual void applyForeground(int index, const std::string& color) = 0;
  // The owner may refuse "transparent".
  virtual void applyBackground(int index, const std::string& color) = 0;
  virtual void applyExtraColor1(int index, const std::string& color);
  virtual void applyExtraColor2(int index, const std::string& color);
  virtual void applyPresetColor(int index, const std::string& color);

  Target target() const;
  SkinElement* container() const { return container_; }
  // Entry index of this picker's copy; "" when the palette has no such entry.
  std::string entryColor(int index) const;

 private:
  void applyToTarget(int index, const std::string& color);
  void selectTarget(Target target);
  void setEntryColor(int index, const std::string& color);
  // A cell below the container; a stand-in for a missing one is let go with this picker.
  SkinElement* findCell(const std::string& name, bool report);

  SkinElement* container_ = nullptr;
  std::vector<SkinElement*> standIns_;
  skin::WindowId ownerWindow_ = 0;
  std::unique_ptr<TeskDomNode> section_;
  std::array<TeskDomNode*, PaletteColors::kEntries> entries_{};
  bool foreground_ = true;
  bool extra1_ = false;
  bool extra2_ = false;
  bool extra3_ = false;
};

// "#RRGGBB" (upper-case hexadecimal) of a colour; no colour (kNoColor) gives "".
std::string colorToString(ColorRef color);

}  // namespace kestrane
