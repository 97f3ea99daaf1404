#pragma once
// The program on wx: the platform's real services, then its windows and the client's start-up.
// Everything goes again, in reverse, when the main loop ends.
#include <memory>
#include <string>

#include <wx/app.h>

namespace kestrane {

class ProgramServices;
class ProgramWindows;
class SignalWatcher;
class ToolkitAssertionLog;

class KestraneApp : public wxApp {
 public:
  // The command line as the program got it, byte for byte.
  explicit KestraneApp(std::string commandLine);
  ~KestraneApp() override;
  bool OnInit() override;
  int OnExit() override;
  // Every event handler the toolkit calls (a table's, a bound method, a bound lambda) is an entry
  // point: what escapes it is a debug line naming the event and the handler, and the loop goes on.
  void CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor, wxEvent& event) const override;
  // A call deferred with CallAfter bypasses the handlers: it runs here, as an entry point too.
  int FilterEvent(wxEvent& event) override;
  // An exception that reached the event loop some other way ends the program with a message.
  bool OnExceptionInMainLoop() override;
  // Asked by every window the toolkit makes. The program keeps the "C" interface locale, whose
  // direction is left to right; the toolkit would find that out by building its table of every
  // language first, a good part of the start-up.
  wxLayoutDirection GetLayoutDirection() const override { return wxLayout_LeftToRight; }

 private:
  std::string commandLine_;
  // Lives as long as the application object, so that the toolkit's ending is covered too.
  std::unique_ptr<ToolkitAssertionLog> assertions_;
  std::unique_ptr<ProgramServices> services_;
  std::unique_ptr<ProgramWindows> windows_;
  std::unique_ptr<SignalWatcher> signals_;
};

}  // namespace kestrane
