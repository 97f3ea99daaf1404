#pragma once
// How much of a text an object can ever show: a server may set a title of megabytes, and laying
// all of it out on every repaint stalls the program. Texts are cut where they are set, and again
// to what the box being painted can hold, before anything measures them.
#include <cstddef>
#include <string>
#include <string_view>

namespace kestrane::skin {

// The most bytes an object keeps of a text set on it: more than any screen can show.
inline constexpr std::size_t kMaxObjectTextBytes = 64 * 1024;

// The text cut to at most maxBytes, at a character boundary (UTF-8).
std::string cutToBytes(std::string text, std::size_t maxBytes);

// The box a text is drawn in, and the height of its lines (pixels).
struct TextBox {
  double width = 0;
  double height = 0;
  double lineHeight = 0;
};

// The most characters the box shows, no glyph being narrower than a pixel: whole lines, a part
// line at each edge, and the break after each.
std::size_t visibleCharacterBound(const TextBox& box);

// What a box shows of a text (UTF-8) with that justification (justify:: flags of Appearance),
// cut to at most visibleCharacterBound characters and drawn in the same place: the lines that
// show, each cut to the part of it that shows; for wrapped text, its start, middle or end as the
// vertical justification puts it. A text within the bound comes back whole.
std::string visibleText(std::string_view text, const TextBox& box, int justification);

}  // namespace kestrane::skin
