#pragma once
// A window the client draws and the player clicks, but that never takes the keyboard: keys belong
// to the command line unless a control that edits text has them, so a click here leaves the
// keyboard where it was.
#include <wx/window.h>

#include <utility>

namespace kestrane::platform {

class SurfaceWindow : public wxWindow {
 public:
  SurfaceWindow() = default;
  // The arguments of wxWindow's constructor.
  template <typename... Args>
  explicit SurfaceWindow(Args&&... args) : wxWindow(std::forward<Args>(args)...) {
    refuseFocus();
  }
  // The arguments of wxWindow::Create.
  template <typename... Args>
  bool Create(Args&&... args) {
    const bool made = wxWindow::Create(std::forward<Args>(args)...);
    if (made) refuseFocus();
    return made;
  }

  bool AcceptsFocus() const override { return false; }
  bool AcceptsFocusFromKeyboard() const override { return false; }

 private:
  // The toolkit's own flag was set while wxWindow was built, before this class's answer counted.
  void refuseFocus() { SetCanFocus(false); }
};

}  // namespace kestrane::platform
