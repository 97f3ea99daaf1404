#pragma once
// Debug lines: only while the server's debug stream window exists, to the platform's debug
// output and to that window.
#include <cstdint>
#include <string_view>

namespace kestrane {

void debugMessage(std::string_view text, bool newline = true);
void logNumber(std::int64_t value, bool newline = true);

}  // namespace kestrane
