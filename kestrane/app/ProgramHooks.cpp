#include "kestrane/app/ProgramHooks.h"

#include <chrono>
#include <thread>

#include "kestrane/app/Client.h"
#include "kestrane/app/MainWindowSide.h"
#include "kestrane/automation/quickbar/QuickButton.h"
#include "kestrane/dialogs/dynamic/DynamicDialog.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/link/windows/FloatFrame.h"
#include "kestrane/link/windows/HandDisplaySwitch.h"
#include "kestrane/link/windows/PanelGroup.h"

namespace kestrane {

void ProgramLinkHooks::setPumpEnabled(bool enabled) { ServerInterface::instance().setPumpEnabled(enabled); }

void ProgramLinkHooks::quit(bool echo) { ServerInterface::instance().quit(echo); }

void ProgramLinkHooks::startPumpTimer() { ServerInterface::instance().startPumpTimer(); }

void ProgramLinkHooks::connect(const std::string& spec) { ServerInterface::instance().connect(spec); }

void ProgramViewHooks::setPanelGroupsHidden(bool hidden) {
  for (PanelGroup* group : {PanelGroup::left(), PanelGroup::right()}) {
    if (group != nullptr) group->setOpen(hidden);
  }
  client_.layout().run();
}

void ProgramViewHooks::setHandDisplaysVisible(bool visible) { showHandDisplays(visible); }

void ProgramViewHooks::setQuickBarVisible(bool visible) {
  if (QuickButton* strip = QuickButton::existing()) strip->show(visible);
  // The bottom bar is as tall as the quick bar it shows.
  client_.layout().run();
}

void ProgramViewHooks::setStatusBarVisible(bool visible) {
  if (DynamicDialog* status = DynamicDialog::statusBarDialog()) status->showWindows(visible);
}

void ProgramViewHooks::setStoryMaximized(bool on) { FloatFrame::setStoryMaximized(on); }

void ProgramViewHooks::setMainWindowTitle(const std::string& title) { client_.window().setTitle(title); }

void ProgramPlacementHooks::applyInitialPlacement() { client_.applyInitialPlacement(); }

void ProgramLayoutHooks::globalLayout() { client_.layout().run(); }

skin::WindowId ProgramDialogHooks::barWindow() { return client_.layout().bottomBarWindow(); }

void ProgramShutdownHooks::closeMainWindow(bool connectionHeld) { client_.closeMainWindow(connectionHeld, steps_); }

void ProgramRestartHooks::shutDownBeforeRestart() { shutdownApplication(0, false); }

ShutdownWaitSteps serverShutdownSteps() {
  return {[] { return ServerInterface::instance().isConnected(); },
          [](std::int64_t millis) { std::this_thread::sleep_for(std::chrono::milliseconds(millis)); },
          [] { ServerInterface::instance().pump(); }};
}

}  // namespace kestrane
