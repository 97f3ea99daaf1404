/*
 * Turns a palette pick into colour text and hands it to the command input dialog. Each apply
 * method converts its index and name through the same helper before passing the result on. Only
 * the background stops at an empty result.
 */
#include "kestrane/dialogs/cmdinput/CIPaletteEventHandler.h"

#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/dialogs/cmdinput/CommandInputDialog.h"

namespace kestrane {

std::string CIPaletteEventHandler::colorText(int index, const std::string& color) {
  // The index wins over the name: 12 with "skin" gives "@12". The name counts only when the index
  // is negative.
  if (index >= 0) return "@" + std::to_string(index);
  if (color == "skin") return "skin";
  return "";
}

// An edited palette entry may be one of the colours shown.
void CIPaletteEventHandler::onPaletteChanged(int, const std::string&) { dialog_.applyPreviewColors(); }

void CIPaletteEventHandler::applyForeground(int index, const std::string& color) {
  dialog_.setForeground(colorText(index, color));
}

void CIPaletteEventHandler::applyBackground(int index, const std::string& color) {
  const std::string text = colorText(index, color);
  if (text.empty()) {
    showMessage("Unable to set color", "Can't set it to use a transparent background");
    // Returning here keeps the background chosen before.
    return;
  }
  dialog_.setBackground(text);
}

void CIPaletteEventHandler::applyExtraColor1(int index, const std::string& color) {
  dialog_.setRoundTimeColor(colorText(index, color));
}

void CIPaletteEventHandler::applyExtraColor2(int index, const std::string& color) {
  dialog_.setCastTimeColor(colorText(index, color));
}

}  // namespace kestrane
