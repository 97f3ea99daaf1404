#pragma once
// The program's side of the seams that lower layers reach up through: the core's link hooks
// (the server connection), the windows' hooks (the first placement), the view hooks of the
// server's mode tags (panel groups, quick-button strip, story window, title), the dialogs' hooks
// (the main window's layout and its bottom bar) and the shut-down's (closing the main window).
// Client installs them for its lifetime.
#include <cstdint>
#include <functional>
#include <string>

#include "kestrane/app/ShutdownWait.h"
#include "kestrane/core/settings/Shutdown.h"
#include "kestrane/dialogs/dynamic/DialogHooks.h"
#include "kestrane/link/server/ClientViewHooks.h"
#include "kestrane/link/server/ServerLinkHooks.h"
#include "kestrane/link/windows/WindowsHooks.h"

namespace kestrane {

class Client;

// The game link as the program drives it: the core's hooks, and opening the connection.
class ProgramLinkHooks : public ServerLinkHooks {
 public:
  void setPumpEnabled(bool enabled) override;
  void quit(bool echo) override;
  // Starts the link's pump timer (the timers must be there); once is enough.
  virtual void startPumpTimer();
  // Opens the connection named by spec ("tcp:" + host + ":" + port).
  virtual void connect(const std::string& spec);
};

class ProgramViewHooks : public ClientViewHooks {
 public:
  explicit ProgramViewHooks(Client& client) : client_(client) {}
  void setPanelGroupsHidden(bool hidden) override;
  void setQuickBarVisible(bool visible) override;
  void setStoryMaximized(bool on) override;
  void setMainWindowTitle(const std::string& title) override;

 private:
  Client& client_;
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
