#pragma once
// What the server's dialogs need of the program around them: the window the quick bar and the
// status bar live in (the main window's layout is LayoutHooks). The program installs its part at
// start-up; until then, and in tests that install none, the bars go into the main skin form's
// window.
#include <memory>

#include "kestrane/platform/Seam.h"
#include "kestrane/skin/WindowSystem.h"

namespace kestrane {

class DialogHooks {
 public:
  virtual ~DialogHooks() = default;
  // The window the status bar and the quick bars are made in; 0 for the main skin form's window.
  virtual skin::WindowId barWindow() { return 0; }
};

inline const Seam<DialogHooks>::Name kDialogHooksSeam{"DialogHooks", "kestrane/app/Client.cpp"};

// The hooks installed now (the built-in ones while none are).
inline DialogHooks& dialogHooks() { return Seam<DialogHooks>::get(); }

using DialogHooksInstallation = Seam<DialogHooks>::Installation;

}  // namespace kestrane
