#pragma once

#include <optional>
#include <string>

#include <wx/image.h>

namespace kestrane::skin {

// Largest width or height a preview may have, so a mistyped size cannot ask for gigabytes.
inline constexpr int kMaxPreviewSide = 8192;

// Draws one form of a skin, laid out at width x height (0 for either: the form's own), the way
// a window bound to it shows it. Needs wx's GUI to be initialised (a display, e.g. Xvfb).
struct SkinPreview {
  // The picture, or the reason there is none in `error`.
  static std::optional<wxImage> render(const std::string& skinPath, const std::string& form, int width, int height,
                                       std::string& error);
  // render() written to a PNG file; the reason for a failure, or nothing.
  static std::optional<std::string> renderToPng(const std::string& skinPath, const std::string& form, int width,
                                                int height, const std::string& out);
};

}  // namespace kestrane::skin
