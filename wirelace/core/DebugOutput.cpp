#include "wirelace/core/DebugOutput.h"

#include <cstdio>

#include "wirelace/core/TextConversion.h"

namespace wirelace {

void debugOutput(const std::u16string& text)
{
    std::string line = wideToNarrow(text);
    // Messages come without line ends; keep them on lines of their own.
    if (line.empty() || line.back() != '\n') {
        line.push_back('\n');
    }
    std::fputs(line.c_str(), stderr);
}

void printLine(const std::u16string& text)
{
    std::string line = wideToNarrow(text);
    line.push_back('\n');
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
}

} // namespace wirelace
