#include "kestrane/app/wx/KestraneApp.h"

#include <csignal>
#include <exception>
#include <string>

#include <wx/event.h>

#include "kestrane/app/Client.h"
#include "kestrane/app/EndOnRequest.h"
#include "kestrane/app/ProgramHooks.h"
#include "kestrane/app/ShutdownFaults.h"
#include "kestrane/app/wx/ProgramServices.h"
#include "kestrane/app/wx/ProgramWindows.h"
#include "kestrane/app/wx/SignalWatcher.h"
#include "kestrane/app/wx/ToolkitAssertions.h"
#include "kestrane/app/wx/WindowReport.h"
#include "kestrane/app/wx/WxMainWindow.h"
#include "kestrane/core/messages/EntryPoint.h"
#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/core/settings/Shutdown.h"
#include "kestrane/platform/wx/WxText.h"
#include "kestrane/platform/wx/WxTheme.h"
#include "kestrane/version.h"

namespace kestrane {

KestraneApp::KestraneApp(std::string commandLine) : commandLine_(std::move(commandLine)) {}

KestraneApp::~KestraneApp() = default;

bool KestraneApp::OnInit() {
  SetAppName("kestrane");
  SetAppDisplayName("Kestrane");
  assertions_ = std::make_unique<ToolkitAssertionLog>();
  // No window of ours handles idle or update-UI events: sent to every window after every turn of
  // the event loop, they would make an idle client with thousands of windows busy.
  wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
  wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_SPECIFIED);
  // The default skin is dark: the toolkit reads its theme once, in the variant the skin will ask
  // for; a light skin's first window asks for the normal one.
  platform::startWithDarkTheme();
  // Boxes and dialogs belong to the main window, shown or not yet: the desktop keeps them above it
  // when it comes forward.
  services_ = std::make_unique<ProgramServices>(
      [this]() -> wxWindow* { return windows_ != nullptr ? windows_->mainWindow() : nullptr; });
  windows_ = std::make_unique<ProgramWindows>(std::make_shared<ProgramLinkHooks>(), serverShutdownSteps());
  windows_->client().setAfterTearDown(installShutdownFaultHandler);
  signals_ = std::make_unique<SignalWatcher>();
  // The desktop ending the session, or a plain kill.
  signals_->watch(SIGTERM,
                  [this] { endOnRequest([this](std::function<void()> call) { CallAfter(std::move(call)); }); });
  WindowReport::watchFromEnvironment(*signals_, [this] { return windows_->picturePixelsHeld(); });
  // A client that does not run has ended its main window already: the loop ends at once.
  if (!windows_->start(commandLine_, KESTRANE_VERSION_STRING)) CallAfter([this] { ExitMainLoop(); });
  return true;
}

int KestraneApp::OnExit() {
  signals_.reset();
  windows_.reset();
  services_.reset();
  return wxApp::OnExit();
}

namespace {

// "event handler (wxMouseEvent to wxWindow)": the toolkit's class names of the two.
std::string eventHandlerPlace(const wxEvtHandler& handler, const wxEvent& event) {
  const auto nameOf = [](const wxClassInfo* info) {
    return info != nullptr ? platform::fromWx(info->GetClassName()) : std::string("?");
  };
  return "event handler (" + nameOf(event.GetClassInfo()) + " to " + nameOf(handler.GetClassInfo()) + ")";
}

}  // namespace

void KestraneApp::CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor, wxEvent& event) const {
  atEntryPoint(eventHandlerPlace(*handler, event), [&] { wxApp::CallEventHandler(handler, functor, event); });
}

int KestraneApp::FilterEvent(wxEvent& event) {
  if (event.GetEventType() != wxEVT_ASYNC_METHOD_CALL) return Event_Skip;
  // The event reaches the filter once, on its way to the handler that deferred the call, which
  // would do just this with it.
  atEntryPoint("deferred call", [&] { static_cast<wxAsyncMethodCallEvent&>(event).Execute(); });
  return Event_Processed;
}

bool KestraneApp::OnExceptionInMainLoop() {
  try {
    throw;
  } catch (const std::exception& e) {
    fatalError(std::string("Unhandled exception: ") + e.what());
  } catch (...) {
    fatalError("Unhandled exception");
  }
  return false;
}

}  // namespace kestrane
