#pragma once
// A line the client itself writes into the main window about what the player just did ("Music
// on.", "[Leaving rest mode.]"): a line of its own, never the end of the prompt's line.
#include <string_view>

namespace kestrane {

void showClientNotice(std::string_view text);

}  // namespace kestrane
