// The program's application object under Xvfb: every event handler the toolkit calls runs as an
// entry point, so what escapes one is a debug line and the next event is handled as usual.
#include "kestrane/app/wx/KestraneApp.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "kestrane/core/messages/ClientFlags.h"
#include "support/kestrane/core/messages/ClientTestServices.h"
#include "support/kestrane/platform/wx/WxTestApp.h"

namespace kestrane::test {
namespace {

// While one lives, the program's application object is the toolkit's, in place of the test
// program's, which comes back when it goes.
class ProgramAppInPlace {
 public:
  ProgramAppInPlace() : replaced_(wxApp::GetInstance()), app_(std::make_unique<KestraneApp>("kestrane")) {
    wxApp::SetInstance(app_.get());
  }
  ~ProgramAppInPlace() {
    app_.reset();
    wxApp::SetInstance(replaced_);
  }
  ProgramAppInPlace(const ProgramAppInPlace&) = delete;
  ProgramAppInPlace& operator=(const ProgramAppInPlace&) = delete;

 private:
  wxAppConsole* replaced_;
  std::unique_ptr<KestraneApp> app_;
};

// A button with two handlers of its press that can be made to throw: a bound lambda, and a bound
// method (which reaches the toolkit's other calling path). The lambda, bound last, runs first and
// passes the press on.
class FaultyButton : public wxButton {
 public:
  explicit FaultyButton(wxWindow* parent) : wxButton(parent, wxID_ANY, "Go") {
    Bind(wxEVT_BUTTON, &FaultyButton::onPress, this);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
      ++lambdaRuns;
      if (lambdaFault) lambdaFault();
      event.Skip();
    });
  }
  std::function<void()> lambdaFault, methodFault;
  int lambdaRuns = 0, methodRuns = 0;

  void press() {
    wxCommandEvent event(wxEVT_BUTTON, GetId());
    event.SetEventObject(this);
    ProcessWindowEvent(event);
  }

 private:
  void onPress(wxCommandEvent& event) {
    ++methodRuns;
    if (methodFault) methodFault();
    event.Skip();
  }
};

TEST(KestraneApp, WhatEscapesAnEventHandlerIsADebugLineAndTheNextEventIsHandled) {
  ASSERT_TRUE(wxAvailable()) << "no display (run under xvfb-run -a)";
  ClientTestServices services;
  clientFlags().debugOutput = true;
  auto frame = std::make_unique<wxFrame>(nullptr, wxID_ANY, "entry points");
  auto* button = new FaultyButton(frame.get());
  struct Case {
    const char* name;
    std::function<void()> lambdaFault, methodFault;
    int methodRuns;
    const char* line;
  };
  const Case cases[] = {
      {"lambda, std::exception", [] { throw std::runtime_error("broken"); }, nullptr, 0,
       "event handler (wxCommandEvent to wxButton): broken\n"},
      {"lambda, anything else", [] { throw 7; }, nullptr, 0,
       "event handler (wxCommandEvent to wxButton): unknown exception\n"},
      {"method", nullptr, [] { throw std::logic_error("bad state"); }, 1,
       "event handler (wxCommandEvent to wxButton): bad state\n"},
  };
  ProgramAppInPlace program;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services.debug->clear();
    button->lambdaRuns = button->methodRuns = 0;
    button->lambdaFault = c.lambdaFault;
    button->methodFault = c.methodFault;
    EXPECT_NO_THROW(button->press());
    EXPECT_EQ(button->lambdaRuns, 1);
    EXPECT_EQ(button->methodRuns, c.methodRuns);
    EXPECT_EQ(services.debug->text(), c.line);
    // Whatever threw, the next press runs every handler.
    button->lambdaFault = button->methodFault = nullptr;
    services.debug->clear();
    button->press();
    EXPECT_EQ(button->lambdaRuns, 2);
    EXPECT_EQ(button->methodRuns, c.methodRuns + 1);
    EXPECT_EQ(services.debug->text(), "");
  }
}

TEST(KestraneApp, WhatEscapesADeferredCallIsADebugLineAndTheCallsAfterItRun) {
  ASSERT_TRUE(wxAvailable()) << "no display (run under xvfb-run -a)";
  ClientTestServices services;
  clientFlags().debugOutput = true;
  auto frame = std::make_unique<wxFrame>(nullptr, wxID_ANY, "entry points");
  ProgramAppInPlace program;
  // Deferred by a window and by the application object, as the program's windows do both.
  std::string ran;
  frame->CallAfter([] { throw std::runtime_error("broken"); });
  frame->CallAfter([&] { ran += "window "; });
  wxTheApp->CallAfter([] { throw 7; });
  wxTheApp->CallAfter([&] { ran += "application"; });
  EXPECT_NO_THROW(wxTheApp->ProcessPendingEvents());
  EXPECT_EQ(ran, "window application");
  EXPECT_EQ(services.debug->text(), "deferred call: broken\ndeferred call: unknown exception\n");
}

}  // namespace
}  // namespace kestrane::test
