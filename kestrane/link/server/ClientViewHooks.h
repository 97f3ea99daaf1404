#pragma once
// What the server's tags change in parts of the client that sit above the server connection: the
// main window's title, the server menu that waits for the prompt and the link line that waits for
// a menu. The program and the command list install implementations that reach them; until then,
// and in tests that install none, these do nothing.
#include <memory>
#include <string>

#include "kestrane/platform/Seam.h"

namespace kestrane {

class ClientViewHooks {
 public:
  virtual ~ClientViewHooks() = default;

  virtual void setMainWindowTitle(const std::string& /*title*/) {}
};

inline const Seam<ClientViewHooks>::Name kClientViewHooksSeam{"ClientViewHooks", "kestrane/app/Client.cpp"};

// The hooks installed now (the built-in ones while none are).
inline ClientViewHooks& clientViewHooks() { return Seam<ClientViewHooks>::get(); }

// Installs hooks for its lifetime; the ones it replaced are back when it ends.
using ClientViewHooksInstallation = Seam<ClientViewHooks>::Installation;

// The server menus, which the command list brings.
class ServerMenuHooks {
 public:
  virtual ~ServerMenuHooks() = default;
  // Shows the server menu that waited for the prompt, if one did.
  virtual void showPendingMenu() {}
  // Releases the link line that waited for a server menu: no menu will come.
  virtual void clearHoverLine() {}
};

inline const Seam<ServerMenuHooks>::Name kServerMenuHooksSeam{"ServerMenuHooks",
                                                              "kestrane/link/commands/CommandsInstallation.cpp"};
inline ServerMenuHooks& serverMenuHooks() { return Seam<ServerMenuHooks>::get(); }
using ServerMenuHooksInstallation = Seam<ServerMenuHooks>::Installation;

}  // namespace kestrane
