#pragma once
// The real program against the scripted game server, both started as child processes on the
// display the tests run on (Xvfb). Each test gets a fresh home with its own XDG folders, a
// KESTRANE_PORTAL_URL, and an "xdg-open" first in PATH that only writes down what it was asked to
// open.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "e2e/support/ChildProcess.h"
#include "e2e/support/XWindows.h"

namespace kestrane::e2e {

using namespace std::chrono_literals;

// Generous: the sanitizer builds start slowly, and CI has two cores.
inline constexpr auto kPatience = 30000ms;

class EndToEnd : public ::testing::Test {
 protected:
  static constexpr const char* kPortal = "http://127.0.0.1:9/portal/";

  EndToEnd();
  ~EndToEnd() override;

  // The game server playing tests/e2e/scenarios/name once; its port, 0 when it did not start.
  // Each "@KEY@" of the scenario becomes its value first; port 0 takes a free one.
  int startServer(const std::string& scenario, const std::vector<std::pair<std::string, std::string>>& fills = {},
                  int port = 0);
  // A loopback port that nothing listens on now.
  static int freePort();
  // The exit status of the game server (0: every expectation met), none when it still runs.
  std::optional<int> serverStatus(std::chrono::milliseconds patience = kPatience);
  std::string serverErrors() const;

  // The program with these arguments.
  ChildProcess& startClient(const std::vector<std::string>& arguments);
  std::string clientErrors() const;
  // The switches for the game server's port, as the portal passes them (one argument).
  std::string switchesFor(int port) const;

  // What the stand-in xdg-open was asked to open, one address a line.
  std::string openedPages() const;
  // The same once a whole line is there (the program does not wait for the opener it starts).
  std::string waitForOpenedPages(std::chrono::milliseconds patience = kPatience) const;

  // A left click at a screen point, as the player's mouse makes it.
  void click(int x, int y);
  // Keys as the player types them, into whatever window has the keyboard.
  void type(const std::string& text);
  void press(int wxKeyCode);
  // Saves the screen to KESTRANE_SCREENSHOTS/name.png when that variable names a folder.
  void screenshot(const std::string& name);

  XWindows x;
  std::unique_ptr<ChildProcess> server;
  std::unique_ptr<ChildProcess> client;

 private:
  std::string folder_;
};

}  // namespace kestrane::e2e
