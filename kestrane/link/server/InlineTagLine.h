#pragma once
// Whether a markup line is text with inline tags alone (links, commands, bold and presets, well
// nested, each handed on unchanged by its handler): such a line goes to its window as the
// markup it is, with no tree made of it only to be written back as the same markup. Anything
// else (another tag, a tag the parse would fault, a handler that does more) says no.
#include <string_view>

namespace kestrane {

bool isInlineTagLine(std::string_view line);

}  // namespace kestrane
