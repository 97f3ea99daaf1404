#pragma once
// The built-in commands that scroll the text window the user last worked in ("pageUp",
// "pageDown", "lineUp", "lineDown", "bufferTop", "bufferBottom"), for keys to be bound to. The
// command registry of the command input, above this layer, runs them by these names.
#include <string>
#include <vector>

#include "kestrane/link/windows/WindowCommands.h"

namespace kestrane {

// Scrolls the active text window (else "smain") by pages and lines; a page delta beyond 900 goes
// to either end.
void scrollActiveTextWindow(int pageDelta, int lineDelta);

std::vector<WindowCommand> scrollCommands();

}  // namespace kestrane
