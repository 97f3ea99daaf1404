/*
 * Runs the toolkit's colour chooser on colours packed into numbers, converting them on the way in
 * and out. The custom colours are written back only when the choice is confirmed; a cancelled
 * chooser leaves them as they were.
 */
#include "kestrane/platform/wx/WxColorDialogs.h"

#include <wx/colordlg.h>

#include "kestrane/platform/wx/ChooserModal.h"
#include "kestrane/platform/wx/KeyboardReturn.h"

namespace kestrane::platform {
namespace {

// Red is the lowest byte: 0x204060 gives red 0x60, green 0x40, blue 0x20.
wxColour toColor(std::uint32_t c) { return wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

std::uint32_t fromColor(const wxColour& c) {
  // A colour that was never set comes back as white.
  if (!c.IsOk()) return 0xFFFFFF;
  return static_cast<std::uint32_t>(c.Red()) | (static_cast<std::uint32_t>(c.Green()) << 8) |
         (static_cast<std::uint32_t>(c.Blue()) << 16);
}

}  // namespace

std::optional<std::uint32_t> WxColorDialogs::chooseColor(std::uint32_t initial, CustomColors& custom) {
  wxColourData data;
  data.SetChooseFull(true);
  data.SetColour(toColor(initial));
  for (int i = 0; i < 16; ++i) data.SetCustomColour(i, toColor(custom[static_cast<std::size_t>(i)]));
  wxWindow* owner = owner_ ? owner_() : nullptr;
  // The dialog that asked for a colour has the keyboard again once the chooser has gone.
  const KeyboardReturn keyboard(owner);
  // Made after `keyboard`, so destroyed before it.
  wxColourDialog dialog(owner, &data);
  if (showChooser(dialog) != wxID_OK) return std::nullopt;
  const wxColourData& result = dialog.GetColourData();
  for (int i = 0; i < 16; ++i) custom[static_cast<std::size_t>(i)] = fromColor(result.GetCustomColour(i));
  return fromColor(result.GetColour());
}

}  // namespace kestrane::platform
