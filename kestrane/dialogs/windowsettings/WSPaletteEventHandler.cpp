#include "kestrane/dialogs/windowsettings/WSPaletteEventHandler.h"

#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/dialogs/windowsettings/WindowSettingsDialog.h"

namespace kestrane {
namespace {

// "skin" for the skin's own colour, else the palette entry; "" for the transparent cell.
std::string colorText(int index, const std::string& color) {
  if (index >= 0) return "@" + std::to_string(index);
  if (color == "skin") return "skin";
  return "";
}

}  // namespace

// An edited palette entry may be one of the colours shown.
void WSPaletteEventHandler::onPaletteChanged(int, const std::string&) { dialog_.drawSample(); }

void WSPaletteEventHandler::applyForeground(int index, const std::string& color) {
  const std::string text = colorText(index, color);
  // A window's text is never transparent: the skin's colour stands in.
  dialog_.setForeground(text.empty() ? "skin" : text);
}

void WSPaletteEventHandler::applyBackground(int index, const std::string& color) {
  const std::string text = colorText(index, color);
  if (text.empty()) {
    showMessage("Unable to set color", "Can't set a window to use a transparent background");
    return;
  }
  dialog_.setBackground(text);
}

}  // namespace kestrane
