#pragma once
// Opening a file with the desktop's default application for it (xdg-open), as a double click in
// a file manager would. The path is handed over as one argument, never through a shell.
#include <string>

namespace kestrane::platform {

// False when the path is unusable or no opener could be started. The opener runs on its own: the
// client never waits for it, and never leaves it behind as a zombie.
bool openWithDesktop(const std::string& path);

}  // namespace kestrane::platform
