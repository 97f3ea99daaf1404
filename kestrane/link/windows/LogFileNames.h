#pragma once
// The names of window log files: the default name made from what the server calls the
// character, and the numbered names tried beside a file that exists already.
#include <functional>
#include <string>
#include <string_view>

namespace kestrane {

// A name the server sent, as one file name that stays in its folder: no separators, no control
// bytes, not "." or "..", at most 100 bytes; "Log" when nothing usable is left.
std::string safeLogFileName(std::string_view name);

// The name tried after path when it exists, with counter 1, 2, ...: the counter in brackets at
// the end of the file's stem, in place of a number in brackets it ended with ("Log(3).txt" and
// counter 1 give "Log(1).txt"). The folder stays as it is.
std::string numberedLogFileName(std::string_view path, int counter);

// The first of path and its numbered names (counters 1 to tried - 1) that `taken` does not claim:
// the name a file would get beside the ones there already. path itself when every one is taken.
std::string freeLogFileName(const std::string& path, int tried, const std::function<bool(const std::string&)>& taken);

}  // namespace kestrane
