#pragma once
// A window the client draws and the player clicks, but that never takes the keyboard: keys belong
// to the command line unless a control that edits text has them, so a click here leaves the
// keyboard where it was.
#include <wx/window.h>

namespace kestrane::platform {

class SurfaceWindow : public wxWindow {
 public:
  using wxWindow::wxWindow;
  SurfaceWindow() = default;
  bool AcceptsFocus() const override { return false; }
  bool AcceptsFocusFromKeyboard() const override { return false; }
};

}  // namespace kestrane::platform
