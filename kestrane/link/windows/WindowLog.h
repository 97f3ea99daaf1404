#pragma once
// Hands the window log to the windows below it for as long as it lives: the windows panel's log
// boxes start it, the stream windows write their text into it and close it when the last one
// stops logging. The program makes one at start-up; tests make their own.
#include "kestrane/link/windows/WindowsHooks.h"

namespace kestrane {

class WindowLogInstallation {
 public:
  WindowLogInstallation();
  ~WindowLogInstallation();
  WindowLogInstallation(const WindowLogInstallation&) = delete;
  WindowLogInstallation& operator=(const WindowLogInstallation&) = delete;

 private:
  WindowLogHooksInstallation hooks_;
};

}  // namespace kestrane
