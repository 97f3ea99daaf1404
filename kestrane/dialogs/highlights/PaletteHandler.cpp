#include "kestrane/dialogs/highlights/PaletteHandler.h"

#include "kestrane/dialogs/cmdinput/CIPaletteEventHandler.h"
#include "kestrane/dialogs/highlights/HighlightsDialog.h"

namespace kestrane {

PaletteHandler::PaletteHandler(HighlightsDialog* dialog, std::string tabName, SkinElement* palette,
                               skin::WindowId window)
    : tabName_(std::move(tabName)), dialog_(dialog) {
  bindSkinElements(palette, window);
}

void PaletteHandler::onPaletteChanged(int, const std::string&) { dialog_->refreshColors(tabName_); }

void PaletteHandler::applyForeground(int index, const std::string& color) {
  dialog_->pickColor(tabName_, "color", CIPaletteEventHandler::colorText(index, color));
}

void PaletteHandler::applyBackground(int index, const std::string& color) {
  dialog_->pickColor(tabName_, "bgcolor", CIPaletteEventHandler::colorText(index, color));
}

void PaletteHandler::applyPresetColor(int index, const std::string& color) {
  if (tabName_ == "preset") dialog_->pickColor(tabName_, "ulcolor", CIPaletteEventHandler::colorText(index, color));
}

}  // namespace kestrane
