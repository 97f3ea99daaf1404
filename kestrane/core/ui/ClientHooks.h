#pragma once
// What the layers below the program need of the client itself: its main window (title, first
// placement, layout, the window the server's bars live in), its orderly end and restart, and the
// player's browser. The client serves all of it and installs it for its lifetime; until then, and
// in tests that install none, these do nothing.
#include <memory>
#include <string>

#include "kestrane/platform/Seam.h"
#include "kestrane/skin/WindowSystem.h"

namespace kestrane {

class ClientHooks {
 public:
  virtual ~ClientHooks() = default;

  virtual void setMainWindowTitle(const std::string& /*title*/) {}
  // Applies the main window's saved placement, the first time only.
  virtual void applyInitialPlacement() {}
  // Lays the main window's parts out again (the command line, the quick bar and the status bar sit
  // in its bottom bar).
  virtual void globalLayout() {}
  // The window the status bar and the quick bars are made in; 0 for the main skin form's window.
  virtual skin::WindowId barWindow() { return 0; }

  // The orderly end's last step: waits while the connection is held (at most 3000 ms, then
  // 1000 ms more when it was held), then destroys the main window, whose tear-down ends the
  // program.
  virtual void closeMainWindow(bool /*connectionHeld*/) {}
  // A restart first ends the client in order.
  virtual void shutDownBeforeRestart() {}

  // Opens a web page in the player's browser (http and https only).
  virtual void openUrl(const std::string& /*href*/) {}
};

inline const Seam<ClientHooks>::Name kClientHooksSeam{"ClientHooks", "kestrane/app/Client.cpp"};

// The hooks installed now (the built-in ones while none are).
inline ClientHooks& clientHooks() { return Seam<ClientHooks>::get(); }

using ClientHooksInstallation = Seam<ClientHooks>::Installation;

}  // namespace kestrane
