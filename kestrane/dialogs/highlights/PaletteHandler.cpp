/*
 * Passes each pick in a tab's palette on to the highlights dialog, naming the tab and the
 * attribute to set, with the index and colour first merged into one text by PickedColors. A change
 * to the palette itself makes the dialog refresh that tab's colours.
 */
#include "kestrane/dialogs/highlights/PaletteHandler.h"

#include "kestrane/dialogs/highlights/HighlightsDialog.h"
#include "kestrane/dialogs/skinned/PickedColors.h"

namespace kestrane {

PaletteHandler::PaletteHandler(HighlightsDialog* dialog, std::string tabName, SkinElement* palette,
                               skin::WindowId window)
    : tabName_(std::move(tabName)), dialog_(dialog) {
  bindSkinElements(palette, window);
}

void PaletteHandler::onPaletteChanged(int, const std::string&) { dialog_->refreshColors(tabName_); }

void PaletteHandler::applyForeground(int index, const std::string& color) {
  dialog_->pickColor(tabName_, "color", PickedColors::colorText(index, color));
}

void PaletteHandler::applyBackground(int index, const std::string& color) {
  dialog_->pickColor(tabName_, "bgcolor", PickedColors::colorText(index, color));
}

void PaletteHandler::applyPresetColor(int index, const std::string& color) {
  // On the other tabs this pick is dropped.
  if (tabName_ == "preset") dialog_->pickColor(tabName_, "ulcolor", PickedColors::colorText(index, color));
}

}  // namespace kestrane
