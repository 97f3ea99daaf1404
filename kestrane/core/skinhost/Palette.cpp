/*
 * Runs a colour picker on skin elements: it binds the cells, paints them from a private copy of
 * the palette section and turns mouse events into calls on the owner. A pick goes to the selected
 * target through the apply methods, while an edit changes the copy and the cell and is then passed
 * to PaletteColors, which the pickers share. Each picker is registered there for its whole life.
 * bindSkinElements must supply the container before the cells can be found or repainted.
 */
#include "kestrane/core/skinhost/Palette.h"

#include <cstdio>
#include <cstdlib>

#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/core/skinhost/SkinWindowHost.h"
#include "kestrane/core/ui/ParseColor.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/platform/Services.h"
#include "kestrane/platform/Singleton.h"

namespace kestrane {
namespace {

constexpr std::string_view kCellPrefix = "pal-";

// The user's custom colours of the colour dialog the pickers open: white at first, then kept for
// the run.
class PickerCustomColors : public Singleton<PickerCustomColors> {
 public:
  static PickerCustomColors& instance() { return obtain(); }
  platform::ColorDialogService::CustomColors colors;

 private:
  friend class Singleton<PickerCustomColors>;
  PickerCustomColors() { colors.fill(0xFFFFFF); }
};

// The entry index of a cell name "pal-" + up to three digits; -1 for any other name.
int cellIndex(std::string_view name) {
  if (!name.starts_with(kCellPrefix)) return -1;
  std::string_view digits = name.substr(kCellPrefix.size());
  // At most three digits keeps the value at 999 or less, so the sum below cannot overflow.
  // "pal-007" gives 7, and "pal-110" is turned down by the range check at the end.
  if (digits.empty() || digits.size() > 3) return -1;
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value < PaletteColors::kEntries ? value : -1;
}

bool controlKeyDown() {
  SkinForm* form = skinForm();
  return form && form->windowHost().controlKeyDown();
}

}  // namespace

std::string colorToString(ColorRef color) {
  // No colour is no text: "#FFFFFF" would turn a transparent cell white where it is written back.
  if (color == kNoColor) return {};
  // Holds "#", six digits and the closing zero; the masks below keep each part to two digits.
  char text[8];
  // The lowest byte is written first: 0x3214C8 becomes "#C81432".
  std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<unsigned>(color & 0xFF),
                static_cast<unsigned>((color >> 8) & 0xFF), static_cast<unsigned>((color >> 16) & 0xFF));
  return text;
}

Palette::Palette() { PaletteColors::instance()->addPicker(this); }

Palette::~Palette() {
  if (SkinForm* form = skinForm()) {
    for (SkinElement* standIn : standIns_) form->destroyElement(standIn);
  }
  PaletteColors::removePicker(this);
}

// Needs a container. A cell without a skin object behind it is noted in standIns_, for the
// destructor to destroy.
SkinElement* Palette::findCell(const std::string& name, bool report) {
  SkinElement* cell = container_->findChild(name, report);
  if (cell && !cell->hasObject()) standIns_.push_back(cell);
  return cell;
}

// Empty defaults: an owner that does not override one of these ignores picks for that target.
void Palette::applyExtraColor1(int, const std::string&) {}
void Palette::applyExtraColor2(int, const std::string&) {}
void Palette::applyPresetColor(int, const std::string&) {}

// entries_ holds plain pointers to nodes owned by section_, so the index has to be rebuilt
// whenever the copy is replaced.
void Palette::loadColors() {
  section_ = copyPaletteSection();
  indexPaletteEntries(section_.get(), entries_);
}

// An index out of range and a missing entry both give "", which resolveColor turns into kNoColor.
std::string Palette::entryColor(int index) const {
  if (index < 0 || index >= PaletteColors::kEntries) return {};
  const TeskDomNode* entry = entries_[static_cast<std::size_t>(index)];
  return entry ? entry->getAttribute("color") : std::string();
}

void Palette::setEntryColor(int index, const std::string& color) {
  if (index < 0 || index >= PaletteColors::kEntries || !section_) return;
  // A reference into the index, so a node created below is stored there as well and the next read
  // finds it.
  TeskDomNode*& entry = entries_[static_cast<std::size_t>(index)];
  if (!entry) {
    entry = section_->appendChild(TeskDomNode::createElement("i"));
    entry->setAttribute("id", std::to_string(index));
  }
  entry->setAttribute("color", color);
}

void Palette::bindSkinElements(SkinElement* container, skin::WindowId ownerWindow) {
  container_ = container;
  ownerWindow_ = ownerWindow;
  // Loaded before the container is checked, so "@N" colours can be resolved even by a picker
  // without cells.
  loadColors();
  if (!container_) return;
  for (int i = 0; i < PaletteColors::kEntries; ++i) {
    SkinElement* cell = findCell(std::string(kCellPrefix) + std::to_string(i), true);
    addElement(cell);
    const std::string color = entryColor(i);
    cell->setBackgroundColor(resolveColor(color, "", true));
    cell->setToolTip("Color: " + color);
  }
  for (auto [name, report] : {std::pair{"pal-transparent", true},
                              {"pal-skin", false},
                              {"backgroundColor", true},
                              {"foregroundColor", true},
                              {"rtColor", false},
                              {"ctColor", false},
                              {"ulcolor", false}}) {
    if (SkinElement* cell = findCell(name, report)) addElement(cell);
  }
}

// The copy is updated first, because a colour text such as "@5" is resolved from it. The owner is
// told even when there is no container to repaint.
void Palette::onColorChanged(int index, const std::string& color) {
  setEntryColor(index, color);
  if (container_) {
    if (SkinElement* cell = container_->findChild(std::string(kCellPrefix) + std::to_string(index), false))
      cell->setBackgroundColor(resolveColor(color, "", true));
  }
  onPaletteChanged(index, color);
}

ColorRef Palette::resolveColor(std::string_view color, std::string_view skinObject, bool textColor) const {
  if (color.empty()) return kNoColor;
  if (color[0] == '@') {
    // "@12" reads entry 12. Text without a number after the "@" counts as 0, since that is what
    // atoi returns.
    const int index = std::atoi(std::string(color.substr(1)).c_str());
    if (index < 0 || index >= PaletteColors::kEntries) return kNoColor;
    // The entry's text goes straight to parseColor, not back through this method, so one entry
    // cannot lead on to another and no endless loop can arise.
    return parseColor(entryColor(index), skinObject, textColor);
  }
  return parseColor(color, skinObject, textColor);
}

std::string Palette::chooseColor(ColorRef initial) {
  auto chosen =
      platform::Services::instance().colorDialogs().chooseColor(initial, PickerCustomColors::instance().colors);
  return chosen ? colorToString(*chosen) : "cancel";
}

void Palette::reloadColors() { PaletteColors::instance()->reload(); }

// Background has no flag of its own: it is the answer when none of the four is set. A new picker
// starts with the foreground.
Palette::Target Palette::target() const {
  if (foreground_) return Target::Foreground;
  if (extra1_) return Target::Extra1;
  if (extra2_) return Target::Extra2;
  if (extra3_) return Target::Extra3;
  return Target::Background;
}

void Palette::applyToTarget(int index, const std::string& color) {
  switch (target()) {
    case Target::Foreground:
      applyForeground(index, color);
      break;
    case Target::Extra1:
      applyExtraColor1(index, color);
      break;
    case Target::Extra2:
      applyExtraColor2(index, color);
      break;
    case Target::Extra3:
      applyPresetColor(index, color);
      break;
    case Target::Background:
      applyBackground(index, color);
      break;
  }
}

// Sets at most one flag, and does so before looking for the container, so the choice holds even
// when there are no cells to mark.
void Palette::selectTarget(Target selected) {
  foreground_ = selected == Target::Foreground;
  extra1_ = selected == Target::Extra1;
  extra2_ = selected == Target::Extra2;
  extra3_ = selected == Target::Extra3;
  if (!container_) return;
  const std::pair<const char*, Target> cells[] = {{"backgroundColor", Target::Background},
                                                  {"foregroundColor", Target::Foreground},
                                                  {"rtColor", Target::Extra1},
                                                  {"ctColor", Target::Extra2},
                                                  {"ulcolor", Target::Extra3}};
  for (const auto& [name, target] : cells) {
    SkinElement* cell = container_->findChild(name, false);
    if (!cell) continue;
    const bool on = target == selected;
    // Either mark may be missing from the skin, and then only the other one is switched.
    if (SkinElement* mark = cell->findChild("selected", false)) mark->setVisible(on);
    if (SkinElement* mark = cell->findChild("notSelected", false)) mark->setVisible(!on);
  }
}

// The left button colours the selected target; other buttons colour the background whatever the
// target is. Returns 1 when the element belongs to the picker and 0 when it does not.
int Palette::onMouseDown(SkinElement* element, int button, int, int) {
  const std::string name = element->getName();
  const bool left = button == skin::button::kLeft;
  if (name == "pal-transparent") {
    if (!left) {
      // Without a target check, because this goes to the background, where transparent can be
      // offered; only the foreground is refused below.
      applyBackground(-1, "");
    } else if (target() == Target::Foreground) {
      showMessage("Unable to set color", "Cannot use a transparent foreground color.");
    } else {
      applyToTarget(-1, "");
    }
    return 1;
  }
  if (name == "pal-skin") {
    if (left) {
      applyToTarget(-2, "skin");
    } else {
      applyBackground(-2, "skin");
    }
    return 1;
  }
  if (const int index = cellIndex(name); index >= 0) {
    // Tested before the plain left click, so that with Control held the entry is edited and no
    // target is coloured.
    if (left && controlKeyDown()) return onDoubleClick(element);
    if (left) {
      applyToTarget(index, entryColor(index));
    } else {
      applyBackground(index, entryColor(index));
    }
    return 1;
  }
  static const std::pair<const char*, Target> targets[] = {{"backgroundColor", Target::Background},
                                                           {"foregroundColor", Target::Foreground},
                                                           {"rtColor", Target::Extra1},
                                                           {"ctColor", Target::Extra2},
                                                           {"ulcolor", Target::Extra3}};
  for (const auto& [cell, target] : targets) {
    if (name == cell) {
      selectTarget(target);
      return 1;
    }
  }
  return 0;
}

int Palette::onDoubleClick(SkinElement* element) {
  const std::string name = element->getName();
  if (!name.starts_with(kCellPrefix)) return 0;
  // These two have no palette entry to edit, but the event still counts as handled.
  if (name == "pal-transparent" || name == "pal-skin") return 1;
  const int index = cellIndex(name);
  if (index < 0) return 0;
  std::string result = chooseColor(element->backgroundColor());
  // Cancelled: the entry keeps the colour its cell shows, written back as text.
  if (result == "cancel") result = colorToString(element->backgroundColor());
  setEntryColor(index, result);
  element->setBackgroundColor(resolveColor(result, "", true));
  element->setToolTip("Color: " + result);
  // The steps above reach only this picker's copy and cell; this hands the edit to the shared
  // palette.
  PaletteColors::instance()->setColor(index, result);
  return 1;
}

}  // namespace kestrane
