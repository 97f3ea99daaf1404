#pragma once
// A line of text (UTF-8) cut to the width of its box with "…" at its end, so that a text that
// cannot fit says so rather than stopping mid-letter at the box's edge. The measure is the
// caller's (the window side's fonts); the decision is here, free of them.
#include <functional>
#include <string>
#include <string_view>

namespace kestrane::skin {

inline constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

// The text when widthOf says it fits in width; else its longest start (whole characters, blanks
// at its end dropped) that fits with "…" after it, and the "…"; "…" alone when nothing more fits.
std::string fitWithEllipsis(std::string_view text, double width,
                            const std::function<double(std::string_view)>& widthOf);

}  // namespace kestrane::skin
