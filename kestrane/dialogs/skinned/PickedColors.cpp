/*
 * Turns each pick into a colour text and passes it to the matching callback in the targets,
 * skipping a callback that is not set.
 */
#include "kestrane/dialogs/skinned/PickedColors.h"

#include "kestrane/core/messages/MessageBoxes.h"

namespace kestrane {

std::string PickedColors::colorText(int index, const std::string& color) {
  // An index from 0 up wins over the colour text, so index 5 gives "@5" even with "skin".
  if (index >= 0) return "@" + std::to_string(index);
  if (color == "skin") return "skin";
  return "";
}

void PickedColors::onPaletteChanged(int, const std::string&) {
  if (targets_.paletteChanged) targets_.paletteChanged();
}

void PickedColors::applyForeground(int index, const std::string& color) {
  if (targets_.foreground) targets_.foreground(colorText(index, color));
}

void PickedColors::applyBackground(int index, const std::string& color) {
  const std::string text = colorText(index, color);
  // Returning here keeps the empty text from the background callback; the foreground and extra
  // colours do pass it on.
  if (text.empty()) {
    showMessage("Unable to set color", targets_.transparentBackground);
    return;
  }
  if (targets_.background) targets_.background(text);
}

void PickedColors::applyExtraColor1(int index, const std::string& color) {
  if (targets_.extra1) targets_.extra1(colorText(index, color));
}

void PickedColors::applyExtraColor2(int index, const std::string& color) {
  if (targets_.extra2) targets_.extra2(colorText(index, color));
}

}  // namespace kestrane
