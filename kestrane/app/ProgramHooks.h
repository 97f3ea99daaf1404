#pragma once
// The program's side of the seams that lower layers reach up through: the core's link hooks
// (the server connection), the main window's first placement and its layout, the view hooks of
// the server's mode tags (panel groups, hand displays, quick-button strip, status bar, story
// window, title), the dialogs' hooks (the bottom bar), the shut-down's (closing the main window)
// and the restart's (the orderly shut-down first). Client installs them for its lifetime.
#include <cstdint>
#include <functional>
#include <string>

#include "kestrane/app/ShutdownWait.h"
#include "kestrane/core/settings/Shutdown.h"
#include "kestrane/core/ui/RestartClient.h"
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
  void setHandDisplaysVisible(bool visible) override;
  void setQuickBarVisible(bool visible) override;
  void setStatusBarVisible(bool visible) override;
  void setStoryMaximized(bool on) override;
  void setMainWindowTitle(const std::string& title) override;

 private:
  Client& client_;
};

class ProgramPlacementHooks : public MainPlacementHooks {
 public:
  explicit ProgramPlacementHooks(Client& client) : client_(client) {}
  void applyInitialPlacement() override;

 private:
  Client& client_;
};

class ProgramLayoutHooks : public LayoutHooks {
 public:
  explicit ProgramLayoutHooks(Client& client) : client_(client) {}
  void globalLayout() override;

 private:
  Client& client_;
};

class ProgramDialogHooks : public DialogHooks {
 public:
  explicit ProgramDialogHooks(Client& client) : client_(client) {}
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

// A restart (Retry after a failed connection, a skin that needs one) first ends the client as
// closing its window does, so that the settings changed since the start are written and the
// server hears "quit".
class ProgramRestartHooks : public RestartHooks {
 public:
  void shutDownBeforeRestart() override;
};

// The real wait: the connection of the server interface, pumped between real sleeps.
ShutdownWaitSteps serverShutdownSteps();

}  // namespace kestrane
