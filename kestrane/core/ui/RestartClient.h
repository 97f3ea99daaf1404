#pragma once
#include <functional>

namespace kestrane {

// Shuts the client down in order and starts it again with its original arguments (every
// argument kept as it was given, blanks and quotes included).
void restartClient();
// The orderly shut-down to run first (the application installs it).
void setRestartShutdown(std::function<void()> shutdown);

}  // namespace kestrane
