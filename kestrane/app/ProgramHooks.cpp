#include "kestrane/app/ProgramHooks.h"

#include <chrono>
#include <thread>

#include "kestrane/app/Client.h"
#include "kestrane/link/server/ServerInterface.h"

namespace kestrane {

void ProgramLinkHooks::setPumpEnabled(bool enabled) { ServerInterface::instance().setPumpEnabled(enabled); }

void ProgramLinkHooks::quit(bool echo) { ServerInterface::instance().quit(echo); }

void ProgramLinkHooks::connect(const std::string& spec) { ServerInterface::instance().connect(spec); }

void ProgramWindowsHooks::applyInitialPlacement() { client_.applyInitialPlacement(); }

void ProgramDialogHooks::globalLayout() { client_.layout().run(); }

skin::WindowId ProgramDialogHooks::barWindow() { return client_.layout().bottomBarWindow(); }

void ProgramShutdownHooks::closeMainWindow(bool connectionHeld) { client_.closeMainWindow(connectionHeld, steps_); }

ShutdownWaitSteps serverShutdownSteps() {
  return {[] { return ServerInterface::instance().isConnected(); },
          [](std::int64_t millis) { std::this_thread::sleep_for(std::chrono::milliseconds(millis)); },
          [] { ServerInterface::instance().pump(); }};
}

}  // namespace kestrane
