#pragma once

#include <string>

namespace wirelace {

// A line for whoever watches the debugging output (standard error here).
void debugOutput(const std::u16string& text);
// The text and a line feed on standard output.
void printLine(const std::u16string& text);

} // namespace wirelace
