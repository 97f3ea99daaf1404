#include "e2e/support/Desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace kestrane::e2e {
namespace {

using namespace std::chrono_literals;

// Generous: the server and the manager start slowly on a busy machine.
constexpr auto kStartPatience = 20000ms;

// The window that a running EWMH manager names on the root, checked on itself as the standard
// asks (a manager that died leaves a stale property).
bool managerRuns(Display* display) {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  auto windowIn = [&](Window holder) -> Window {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window found = None;
    if (XGetWindowProperty(display, holder, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
            Success &&
        data != nullptr) {
      if (type == XA_WINDOW && count == 1) found = *reinterpret_cast<Window*>(data);
      XFree(data);
    }
    return found;
  };
  const Window child = windowIn(DefaultRootWindow(display));
  return child != None && windowIn(child) == child;
}

int ignoreDesktopXErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

Desktop::Desktop(const std::string& folder, ScreenSize size) : size_(size) {
  ready_ = startServer(folder) && startManager(folder);
}

Desktop::~Desktop() {
  if (manager_) manager_->terminate();
  if (manager_) manager_->waitForExit(2000ms);
  manager_.reset();
  if (server_) server_->terminate();
  if (server_) server_->waitForExit(2000ms);
}

bool Desktop::startServer(const std::string& folder) {
  ChildProcess::Options options;
  // Without auto-repeat ("-r"): a key whose release the loaded machine delays past the repeat
  // delay would type its character again. Without GLX: the program draws nothing through OpenGL,
  // and loading the software GL driver was a good part of each desktop's start.
  options.arguments = {
      "-displayfd", "1",   "-screen",  "0",  std::to_string(size_.width) + "x" + std::to_string(size_.height) + "x24",
      "-nolisten",  "tcp", "-noreset", "-r", "-extension",
      "GLX"};
  options.errorFile = folder + "/xvfb.err";
  server_ = std::make_unique<ChildProcess>("/usr/bin/Xvfb", options);
  const auto number = server_->readLine(kStartPatience);
  if (!server_->started() || !number || number->empty()) {
    problem_ = "Xvfb did not start (see " + options.errorFile + ")";
    return false;
  }
  display_ = ":" + *number;
  return true;
}

bool Desktop::startManager(const std::string& folder) {
  // The stock configuration, with a panel's strip kept free at the bottom.
  std::ifstream stock("/etc/xdg/openbox/rc.xml");
  std::stringstream text;
  text << stock.rdbuf();
  std::string config = text.str();
  const std::string margin = "<bottom>0</bottom>";
  if (const auto at = config.find(margin); at != std::string::npos)
    config.replace(at, margin.size(), "<bottom>" + std::to_string(kPanelHeight) + "</bottom>");
  const std::string configFile = folder + "/openbox-rc.xml";
  std::ofstream(configFile) << config;

  ChildProcess::Options options;
  options.arguments = {"--config-file", configFile, "--sm-disable"};
  options.environment = {{"DISPLAY", display_}, {"HOME", folder}, {"XDG_CONFIG_HOME", folder + "/openbox-config"}};
  options.outputFile = folder + "/openbox.out";
  options.errorFile = folder + "/openbox.err";
  manager_ = std::make_unique<ChildProcess>("/usr/bin/openbox", options);
  if (!manager_->started()) {
    problem_ = "openbox did not start";
    return false;
  }
  Display* display = XOpenDisplay(display_.c_str());
  if (display == nullptr) {
    problem_ = "cannot open the display " + display_;
    return false;
  }
  XErrorHandler previous = XSetErrorHandler(ignoreDesktopXErrors);
  const auto end = std::chrono::steady_clock::now() + kStartPatience;
  bool runs = false;
  while (!(runs = managerRuns(display)) && manager_->running() && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(20ms);
  XCloseDisplay(display);
  XSetErrorHandler(previous);
  if (!runs) problem_ = "openbox did not take the display (see " + folder + "/openbox.err)";
  return runs;
}

}  // namespace kestrane::e2e
