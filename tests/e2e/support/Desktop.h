#pragma once
// A desktop of its own for one end-to-end test: an Xvfb server on a display number it picks
// itself (-displayfd), with openbox managing it, so that tests running side by side never share a
// window manager, a keyboard focus or a pointer. The desktop keeps a strip at the bottom of the
// screen out of its work area, as a panel would. Both go when the object goes.
#include <memory>
#include <string>

#include "e2e/support/ChildProcess.h"

namespace kestrane::e2e {

struct ScreenSize {
  int width = 1600, height = 1000;
};

class Desktop {
 public:
  // What the desktop's panel takes off the bottom of the work area.
  static constexpr int kPanelHeight = 32;

  // Starts the server and the window manager and waits until the manager runs; folder holds
  // their configuration and their error output.
  Desktop(const std::string& folder, ScreenSize size = {});
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  // True once the window manager runs; otherwise problem() says what went wrong.
  bool ready() const { return ready_; }
  const std::string& problem() const { return problem_; }
  // The display's name (":N"), for DISPLAY.
  const std::string& display() const { return display_; }
  ScreenSize size() const { return size_; }

  // The window manager, to hold still (ChildProcess::Held) as a loaded machine may for a moment:
  // the display server goes on alone, and nothing the manager would do for a program is done.
  ChildProcess* manager() { return manager_.get(); }

 private:
  bool startServer(const std::string& folder);
  bool startManager(const std::string& folder);

  ScreenSize size_;
  std::string display_;
  std::unique_ptr<ChildProcess> server_;
  std::unique_ptr<ChildProcess> manager_;
  bool ready_ = false;
  std::string problem_;
};

}  // namespace kestrane::e2e
