#pragma once
// The orderly end of the client: closing the main window, a skin without its main form, a web
// page that closes the client. The core does its own part (marks the shut-down, writes the
// pending settings, sends "quit"); the program installs the rest, which closes the main window.
#include <memory>

#include "kestrane/platform/Seam.h"

namespace kestrane {

class ShutdownHooks {
 public:
  virtual ~ShutdownHooks() = default;
  // Waits while the connection is held (at most 3000 ms, then 1000 ms more when it was held),
  // then destroys the main window, whose tear-down ends the program.
  virtual void closeMainWindow(bool /*connectionHeld*/) {}
};

inline const Seam<ShutdownHooks>::Name kShutdownHooksSeam{"ShutdownHooks", "kestrane/app/Client.cpp"};

// The hooks installed now (the built-in ones, which do nothing, while none are).
inline ShutdownHooks& shutdownHooks() { return Seam<ShutdownHooks>::get(); }

// Installs hooks for its lifetime; the ones it replaced are back when it ends.
using ShutdownHooksInstallation = Seam<ShutdownHooks>::Installation;

// Runs once, and not at all once a fatal error has begun to end the client. Writes the pending
// settings changes and the local file, then sends "quit" while connected (echoed unless
// exitNow), so nothing the player changed is lost however the client ends. With exitNow the
// process ends at once with status; otherwise the main window closes through the hooks.
void shutdownApplication(int status, bool exitNow);

}  // namespace kestrane
