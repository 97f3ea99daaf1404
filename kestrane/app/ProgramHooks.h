#pragma once
// The program's side of the seams that lower layers reach up through: the core's link hooks
// (the server connection), the windows' hooks (the first placement), the dialogs' hooks (the main
// window's layout and its bottom bar) and the shut-down's (closing the main window). Client
// installs them for its lifetime.
#include <cstdint>
#include <functional>
#include <string>

#include "kestrane/app/ShutdownWait.h"
#include "kestrane/core/settings/Shutdown.h"
#include "kestrane/dialogs/dynamic/DialogHooks.h"
#include "kestrane/link/server/ServerLinkHooks.h"
#include "kestrane/link/windows/WindowsHooks.h"

namespace kestrane {

class Client;

// The game link as the program drives it: the core's hooks, and opening the connection.
class ProgramLinkHooks : public ServerLinkHooks {
 public:
  void setPumpEnabled(bool enabled) override;
  void quit(bool echo) override;
  // Opens the connection named by spec ("tcp:" + host + ":" + port).
  virtual void connect(const std::string& spec);
};

class ProgramWindowsHooks : public WindowsHooks {
 public:
  explicit ProgramWindowsHooks(Client& client) : client_(client) {}
  void applyInitialPlacement() override;

 private:
  Client& client_;
};

class ProgramDialogHooks : public DialogHooks {
 public:
  explicit ProgramDialogHooks(Client& client) : client_(client) {}
  void globalLayout() override;
  skin::WindowId barWindow() override;

 private:
  Client& client_;
};

class ProgramShutdownHooks : public ShutdownHooks {
 public:
  ProgramShutdownHooks(Client& client, ShutdownWaitSteps steps) : client_(client), steps_(std::move(steps)) {}
  void closeMainWindow(bool connectionHeld) override;

 private:
  Client& client_;
  ShutdownWaitSteps steps_;
};

// The real wait: the connection of the server interface, pumped between real sleeps.
ShutdownWaitSteps serverShutdownSteps();

}  // namespace kestrane
