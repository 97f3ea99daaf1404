#pragma once
// The program's side of the seams that lower layers reach up through: the core's link hooks
// (the server connection), the client's own hooks (the main window's title, first placement and
// layout, the bottom bar the server's bars live in, closing the main window, the orderly shut-down
// before a restart, web pages), and what the server's mode tags show around the story window
// (panel groups, hand displays, quick-button strip, status bar, story window). Client installs
// them for its lifetime.
#include <cstdint>
#include <functional>
#include <string>

#include "kestrane/app/ModeTags.h"
#include "kestrane/app/ShutdownWait.h"
#include "kestrane/core/ui/ClientHooks.h"
#include "kestrane/link/server/ServerLinkHooks.h"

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

// Everything the lower layers need of the client itself.
class ProgramClientHooks : public ClientHooks {
 public:
  ProgramClientHooks(Client& client, ShutdownWaitSteps steps) : client_(client), steps_(std::move(steps)) {}
  void setMainWindowTitle(const std::string& title) override;
  void applyInitialPlacement() override;
  void globalLayout() override;
  skin::WindowId barWindow() override;
  void closeMainWindow(bool connectionHeld) override;
  // A restart (Retry after a failed connection, a skin that needs one) first ends the client as
  // closing its window does, so that the settings changed since the start are written and the
  // server hears "quit".
  void shutDownBeforeRestart() override;
  // A link with a web address in the text (or an address found in plain text) opens in the
  // player's browser, through the portal's redirect page.
  void openUrl(const std::string& href) override;

 private:
  Client& client_;
  ShutdownWaitSteps steps_;
};

class ProgramSurroundings : public Surroundings {
 public:
  explicit ProgramSurroundings(Client& client) : client_(client) {}
  void setPanelGroupsHidden(bool hidden) override;
  void setHandDisplaysVisible(bool visible) override;
  void setQuickBarVisible(bool visible) override;
  void setStatusBarVisible(bool visible) override;
  void setStoryMaximized(bool on) override;

 private:
  Client& client_;
};

// The real wait: the connection of the server interface, pumped between real sleeps.
ShutdownWaitSteps serverShutdownSteps();

}  // namespace kestrane
