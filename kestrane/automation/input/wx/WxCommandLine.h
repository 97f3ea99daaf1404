#pragma once
// The command line on wx. The program makes one WxCommandLine once the bottom bar's window is
// bound to the skin's "BottomBar" form: it installs the wx window side and makes MainInput over
// that element, whose window ("MainInput") is a child of the bottom bar's window. The main
// window's layout then calls MainInput::instance().layout(bottomBar, 0, 0), which places the line
// over "PresetInputBox". Ending the WxCommandLine destroys the command line.
#include <memory>

#include "kestrane/automation/input/CommandLineWindow.h"

class wxWindow;

namespace kestrane {

class SkinElement;

// Makes the command line's wx windows.
class WxCommandLineWindows : public CommandLineWindows {
 public:
  std::unique_ptr<CommandLineWindow> create(skin::WindowId parent, MainInput& input) override;
};

class WxCommandLine {
 public:
  // bottomBar: the skin element bound to the bottom bar's window.
  explicit WxCommandLine(SkinElement* bottomBar);
  ~WxCommandLine();
  WxCommandLine(const WxCommandLine&) = delete;
  WxCommandLine& operator=(const WxCommandLine&) = delete;

  MainInput& input();
  // The command line's window (a child of the bottom bar's window).
  wxWindow* window();

 private:
  CommandLineWindowsInstallation installation_;
};

}  // namespace kestrane
