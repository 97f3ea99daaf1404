#pragma once
// Opening a file with the desktop's default application for it (xdg-open), as a double click in
// a file manager would. The path is handed over as one argument, never through a shell.
#include <functional>
#include <string>

namespace kestrane::platform {

// False when the path is unusable or the opener could not be started (no xdg-open). The opener
// runs on its own and the client never waits for it; the timers look for its end, reap it, and
// call `failedLater` when it ended in failure (it found no application, or that one failed).
bool openWithDesktop(const std::string& path, std::function<void()> failedLater = {});

}  // namespace kestrane::platform
