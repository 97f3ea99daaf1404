#pragma once
#include <memory>

#include "kestrane/platform/Seam.h"

namespace kestrane {

// Shuts the client down in order and starts it again with its original arguments (every
// argument kept as it was given, blanks and quotes included).
void restartClient();

// What the restart needs of the program above the core: its orderly shut-down, run first. The
// program installs it; until then nothing runs before the restart.
class RestartHooks {
 public:
  virtual ~RestartHooks() = default;
  virtual void shutDownBeforeRestart() {}
};

inline const Seam<RestartHooks>::Name kRestartHooksSeam{"RestartHooks", "kestrane/app/Client.cpp"};

// Installs hooks for its lifetime; the ones it replaced are back when it ends.
using RestartHooksInstallation = Seam<RestartHooks>::Installation;

}  // namespace kestrane
