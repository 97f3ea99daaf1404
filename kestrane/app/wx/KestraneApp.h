#pragma once
// The program on wx: the platform's real services, the skin host with its renderer, the main
// window and the window sides of frames, dialogs and the record panel, then the client's
// start-up. Everything goes again, in reverse, when the main loop ends.
#include <memory>
#include <string>

#include <wx/app.h>

namespace kestrane {

class ProgramParts;

class KestraneApp : public wxApp {
 public:
  // The command line as the program got it, byte for byte.
  explicit KestraneApp(std::string commandLine);
  ~KestraneApp() override;
  bool OnInit() override;
  int OnExit() override;
  // An exception that reached the event loop ends the program with a message.
  bool OnExceptionInMainLoop() override;

 private:
  std::string commandLine_;
  std::unique_ptr<ProgramParts> parts_;
};

}  // namespace kestrane
