#pragma once
// What the layers below need of the server's command list and its menus, which sit in the link
// above them: the settings store loads the character's cached command list once it knows the
// character's folder; a clicked object link asks for its server menu or runs the database entry it
// names; the prompt shows the menu that waited for it, and "nomenu" lets the link that waited for
// one go. The command list serves all of it (kestrane/link/commands/CommandsInstallation.cpp);
// until it is installed, and in tests that install none, these do nothing.
#include <memory>
#include <string>

#include "kestrane/platform/Seam.h"
#include "kestrane/skin/Geometry.h"

namespace kestrane {

class TeskDomNode;

class CommandListHooks {
 public:
  virtual ~CommandListHooks() = default;

  // Loads the server's command list from its cache file.
  virtual void loadCommandList(const std::string& /*path*/) {}

  // Asks the server for the menu of an object, to be shown at the screen point.
  virtual void requestServerMenu(const std::string& /*exist*/, const std::string& /*noun*/, skin::Point /*screen*/,
                                 const TeskDomNode& /*element*/) {}
  // Runs the command of the server's command list named by coord for the object.
  virtual void runDatabaseCommand(const std::string& /*coord*/, const std::string& /*exist*/,
                                  const std::string& /*noun*/) {}

  // Shows the server menu that waited for the prompt, if one did.
  virtual void showPendingMenu() {}
  // Releases the link line that waited for a server menu: no menu will come.
  virtual void clearHoverLine() {}
};

inline const Seam<CommandListHooks>::Name kCommandListHooksSeam{"CommandListHooks",
                                                                "kestrane/link/commands/CommandsInstallation.cpp"};

// The hooks installed now (the built-in ones while none are).
inline CommandListHooks& commandListHooks() { return Seam<CommandListHooks>::get(); }

using CommandListHooksInstallation = Seam<CommandListHooks>::Installation;

}  // namespace kestrane
