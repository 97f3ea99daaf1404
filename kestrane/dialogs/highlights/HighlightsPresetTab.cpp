// The Preset tab of the highlights dialog: the nine kinds of text the server marks, each shown in
// its colours in the list and in a sample text window below it.
#include <algorithm>

#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/dialogs/highlights/HighlightsDialog.h"
#include "kestrane/dialogs/highlights/PaletteHandler.h"
#include "kestrane/dialogs/highlights/PresetSamples.h"
#include "kestrane/link/media/MediaSwitches.h"
#include "kestrane/link/streams/ScrollTextWindow.h"

namespace kestrane {
namespace {

// Matches just the two spellings written here, so a mixed-case code such as "Tmw" counts as the
// first game. The answer picks the wording of descriptions and samples, not the colours.
bool secondGame() {
  const std::string& code = MediaSwitches::instance().gameCode;
  return code == "TMW" || code == "tmw";
}

}  // namespace

// Builds the tab in an order changePresetSelection() depends on: the palette that resolves
// colours, then the rows' own colours and widths, then the sample window and the defaults read
// from it. Only after that can a preset be shown, since showing one reads all of these.
void HighlightsDialog::buildPresetTab() {
  SkinElement* page = popup_.find("PresetTab");
  SkinElement* palette = page != nullptr ? page->findChild("Palette", true) : nullptr;
  presetPalette_ = std::make_unique<PaletteHandler>(this, "preset", palette, popup_.window());
  // The rows' own colours are the presets' "skin" colours; showing a preset recolours its row, so
  // they are read once, before any is shown.
  for (std::size_t i = 0; i < kPresetRows.size(); ++i) {
    if (SkinElement* row = popup_.find(kPresetRows[i].skinObject))
      presetSkinColors_[i] = {row->textColor(), row->backgroundColor(), row->width()};
    // A click on a row shows that preset: without it only the first could be coloured.
    popup_.watch(*this, kPresetRows[i].skinObject);
  }
  EdgeRect box = popup_.rectOf("SampleBox");
  // The placeholder only marks where the sample goes; the real text window is created with the
  // same corner and size.
  if (SkinElement* placeholder = popup_.find("SampleBox")) placeholder->setVisible(false);
  sample_ = std::make_unique<ScrollTextWindow>(0, "HighlightsDialogSampleBox", "", "", box.width(), box.height(), "");
  if (popup_.window() != 0) sample_->create(popup_.window(), box.left, box.top);
  // The defaults come from the sample window itself, so a preset that sets no colour looks like
  // ordinary text in that window.
  defaultForeground_ = colorToString(sample_->foregroundColor());
  defaultBackground_ = colorToString(sample_->backgroundColor());
  const SkinElement* underline = popup_.find("presetLinkUnderline");
  defaultUnderline_ = underline != nullptr ? colorToString(underline->textColor()) : defaultForeground_;
  // Each preset is shown once so that its row gets its colours. Item 0 comes last because the last
  // one shown stays selected, which leaves the tab open on the first row.
  for (int item = 1; item < kPresetCount; ++item) changePresetSelection(item);
  changePresetSelection(0);
}

// Turns a stored attribute value into colour text. "skin" gives the colour recorded from the row
// before it was recoloured, and other non-empty values go through the palette. An empty result
// means no colour, and the caller decides whether that stands for the default or for transparent.
// The item must be a valid row number, as it is used as an index unchecked.
std::string HighlightsDialog::presetColor(int item, const std::string& value, bool text) const {
  if (value == "skin") {
    const PresetSkinColors& skin = presetSkinColors_[static_cast<std::size_t>(item)];
    const ColorRef color = text ? skin.text : skin.background;
    return color == kNoColor ? std::string() : colorToString(color);
  }
  if (value.empty()) return {};
  const ColorRef color = presetPalette_->resolveColor(value, "", text);
  return color == kNoColor ? std::string() : colorToString(color);
}

// Starts from the defaults and lets the preset's node in the tab's working copy override them one
// by one. A preset without a node keeps all the defaults.
SampleColors HighlightsDialog::presetColors(int item) const {
  SampleColors colors{defaultForeground_, defaultBackground_, defaultUnderline_, false};
  const TeskDomNode* node =
      tabs_[kPresetTab].copy->findChildByAttribute("id", kPresetRows[static_cast<std::size_t>(item)].id);
  if (node == nullptr) return colors;
  if (auto value = node->queryAttribute("color")) {
    const std::string color = presetColor(item, *value, true);
    if (!color.empty()) colors.foreground = color;
  }
  // Unlike the text colour, an empty background replaces the default: a node with bgcolor="" is
  // transparent, while color="" keeps the default foreground. Only a missing bgcolor attribute
  // leaves the default background.
  if (auto value = node->queryAttribute("bgcolor")) colors.background = presetColor(item, *value, false);
  if (auto value = node->queryAttribute("ulcolor")) {
    const std::string color = value->empty() ? std::string() : presetColor(item, *value, true);
    if (!color.empty()) colors.underline = color;
  }
  colors.entireLine = node->getAttribute("line") == "y";
  return colors;
}

void HighlightsDialog::changePresetSelection(int item) {
  // Only the nine rows call this; anything else is ignored rather than ending the program.
  if (item < 0 || item >= kPresetCount) return;
  const PresetRow& row = kPresetRows[static_cast<std::size_t>(item)];
  // Stored one higher than the row index: the link row, item 6, is kept as 7.
  selectedPreset_ = item + 1;
  // Every arrow is set on each call, so the one shown for the previous selection is hidden. Rows
  // are compared by address, which works because row refers into the same table.
  for (const PresetRow& other : kPresetRows) {
    if (SkinElement* arrow = popup_.form()->findChild(other.arrow, false)) arrow->setVisible(&other == &row);
  }
  const bool link = item == kLinkPreset || item == kSelectedLinkPreset;
  for (const char* name : {"underlineLbl", "ulcolor"}) {
    if (SkinElement* element = popup_.form()->findChild(name, false)) element->setVisible(link);
  }
  popup_.setText("PresetCaption", row.caption);
  popup_.setText("PresetDescription", presetDescription(item, secondGame()));

  const SampleColors colors = presetColors(item);
  if (SkinElement* shown = popup_.form()->findChild(row.skinObject, false)) {
    shown->setTextColor(presetPalette_->resolveColor(colors.foreground, "", true));
    // The width recorded at build time is used, not the current one, because an earlier call may
    // have narrowed the row. Measuring the narrowed row would stop it from growing back.
    const int rowWidth = presetSkinColors_[static_cast<std::size_t>(item)].width;
    if (colors.background.empty()) {
      shown->setBackgroundAlpha(0);
      if (rowWidth > 0) shown->setWidth(rowWidth);
    } else {
      // The alpha is restored as well as the colour, since a preset that was transparent before
      // left it at 0.
      shown->setBackgroundAlpha(255);
      shown->setBackgroundColor(presetPalette_->resolveColor(colors.background, "", false));
      // A background as wide as the row would read as the selected row: it stays behind the text.
      int textWidth = 0;
      int textHeight = 0;
      shown->textExtent(shown->getText(), textWidth, textHeight);
      constexpr int kSamplePadding = 16;
      // With a row 200 wide, text of 90 gives a width of 106, while text of 190 would give 206 and
      // is held at 200. If either width is unknown (0), the row keeps its present width.
      if (textWidth > 0 && rowWidth > 0) shown->setWidth(std::min(rowWidth, textWidth + kSamplePadding));
    }
    // The link samples are underlined as links are.
    shown->setUnderlineColor(
        link && !colors.underline.empty() ? presetPalette_->resolveColor(colors.underline, "", true) : kNoColor);
  }

  const SampleColors defaults{defaultForeground_, defaultBackground_, defaultUnderline_, false};
  // The link preset's colours are looked up for every item, but only the selected link's sample
  // uses them, for the ordinary link beside it.
  sampleLines_ = presetSampleLines(item, colors, presetColors(kLinkPreset), defaults, secondGame());
  if (sample_ != nullptr) {
    sample_->clear();
    for (const std::string& line : sampleLines_) {
      // Each line gets a document of its own, and its paragraph is detached before that document
      // goes out of scope at the end of the pass. A line that does not parse is left out and the
      // others still appear.
      TeskDomNode document;
      if (!document.parse(line).empty() || document.firstChild() == nullptr) continue;
      sample_->renderInline(TeskDomNode::detach(document.firstChild()), true);
    }
  }

  if (SkinElement* check = popup_.form()->findChild("PresetEntireLineChk", false)) check->setChecked(colors.entireLine);
  // Only the colour cells below need the container; the row and the sample are already up to date
  // by now.
  if (presetPalette_->container() == nullptr) return;
  SkinElement* cells = presetPalette_->container();
  if (SkinElement* cell = cells->findChild("foregroundColor", false)) {
    cell->setBackgroundColor(presetPalette_->resolveColor(colors.foreground, "", true));
    cell->setToolTip("Color: " + colors.foreground);
  }
  if (SkinElement* cell = cells->findChild("backgroundColor", false)) {
    // With no background there is no colour to resolve, so the cell keeps its last one and the
    // "transparent" marker is shown instead.
    if (!colors.background.empty())
      cell->setBackgroundColor(presetPalette_->resolveColor(colors.background, "", false));
    if (SkinElement* transparent = cell->findChild("transparent", false))
      transparent->setVisible(colors.background.empty());
    cell->setToolTip("Color: " + (colors.background.empty() ? std::string("transparent") : colors.background));
  }
  if (SkinElement* cell = cells->findChild("ulcolor", false)) {
    cell->setBackgroundColor(presetPalette_->resolveColor(colors.underline, "", true));
    cell->setToolTip("Color: " + colors.underline);
  }
}

}  // namespace kestrane
