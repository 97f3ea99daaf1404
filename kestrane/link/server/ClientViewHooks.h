#pragma once
// What the server's mode and prompt tags change around the text, in parts of the client that
// sit above the server connection or come later: the panel groups, the hand displays, the quick
// bar, the status bar, the story window over everything, the main window's title, the server
// menu that waits for the prompt and the link line that waits for a menu. The program installs
// an implementation that reaches them; until then, and in tests that install none, these do
// nothing.
#include <memory>
#include <string>

#include "kestrane/platform/Seam.h"

namespace kestrane {

class ClientViewHooks {
 public:
  virtual ~ClientViewHooks() = default;

  // Hides (true) or shows (false) the left and the right panel groups.
  virtual void setPanelGroupsHidden(bool /*hidden*/) {}
  virtual void setHandDisplaysVisible(bool /*visible*/) {}
  virtual void setQuickBarVisible(bool /*visible*/) {}
  // The status bar's windows, when there is a status bar.
  virtual void setStatusBarVisible(bool /*visible*/) {}
  // The story window over everything (the other frames hidden), or the normal layout.
  virtual void setStoryMaximized(bool /*on*/) {}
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
