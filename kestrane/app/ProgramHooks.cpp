/*
 * Passes calls from the lower layers on to the objects that do the work: link hooks to the
 * ServerInterface singleton, client hooks to the Client, and surroundings to the panel,
 * quick-button, status bar and story window code. The client is held by reference and must outlive
 * these objects. Changes to the panel groups or the quick bar also run the main layout again,
 * since they alter the room left for the rest.
 */
#include "kestrane/app/ProgramHooks.h"

#include <chrono>
#include <thread>

#include "kestrane/app/Client.h"
#include "kestrane/app/MainWindowSide.h"
#include "kestrane/core/settings/Shutdown.h"
#include "kestrane/core/web/LaunchUrl.h"
#include "kestrane/dialogs/dynamic/DynamicDialog.h"
#include "kestrane/dialogs/dynamic/QuickButton.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/link/streams/HandDisplaySwitch.h"
#include "kestrane/link/windows/FloatFrame.h"
#include "kestrane/link/windows/PanelGroup.h"

namespace kestrane {

void ProgramLinkHooks::setPumpEnabled(bool enabled) { ServerInterface::instance().setPumpEnabled(enabled); }

void ProgramLinkHooks::quit(bool echo) { ServerInterface::instance().quit(echo); }

void ProgramLinkHooks::startPumpTimer() { ServerInterface::instance().startPumpTimer(); }

void ProgramLinkHooks::connect(const std::string& spec) { ServerInterface::instance().connect(spec); }

void ProgramSurroundings::setPanelGroupsHidden(bool hidden) {
  // Either group may be missing; the layout runs once, after both have been handled.
  for (PanelGroup* group : {PanelGroup::left(), PanelGroup::right()}) {
    if (group != nullptr) group->setOpen(hidden);
  }
  client_.layout().run();
}

void ProgramSurroundings::setHandDisplaysVisible(bool visible) { showHandDisplays(visible); }

void ProgramSurroundings::setQuickBarVisible(bool visible) {
  // existing() is tested for null because there may be no strip yet; the layout runs in either
  // case.
  if (QuickButton* strip = QuickButton::existing()) strip->show(visible);
  // The bottom bar is as tall as the quick bar it shows.
  client_.layout().run();
}

void ProgramSurroundings::setStatusBarVisible(bool visible) {
  if (DynamicDialog* status = DynamicDialog::statusBarDialog()) status->showWindows(visible);
}

void ProgramSurroundings::setStoryMaximized(bool on) { FloatFrame::setStoryMaximized(on); }

// Has no effect on a window side that does not override setTitle, whose default body is empty.
void ProgramClientHooks::setMainWindowTitle(const std::string& title) { client_.window().setTitle(title); }

void ProgramClientHooks::applyInitialPlacement() { client_.applyInitialPlacement(); }

// Does nothing until there is a skin and a bottom bar, as run() returns early without them.
void ProgramClientHooks::globalLayout() { client_.layout().run(); }

// 0 while no bottom bar is set.
skin::WindowId ProgramClientHooks::barWindow() { return client_.layout().bottomBarWindow(); }

void ProgramClientHooks::closeMainWindow(bool connectionHeld) { client_.closeMainWindow(connectionHeld, steps_); }

void ProgramClientHooks::shutDownBeforeRestart() { shutdownApplication(0, false); }

void ProgramClientHooks::openUrl(const std::string& href) { launchUrl(href); }

ShutdownWaitSteps serverShutdownSteps() {
  // The steps are filled by position: connected, sleep, pump, clock. Swapping the first and the
  // last would still compile, since bool and integer results convert into each other.
  return {[] { return ServerInterface::instance().isConnected(); },
          [](std::int64_t millis) { std::this_thread::sleep_for(std::chrono::milliseconds(millis)); },
          [] { ServerInterface::instance().pump(); },
          [] {
            // A steady clock does not jump when the system time is set; only differences between
            // two readings mean anything.
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                .count();
          }};
}

}  // namespace kestrane
