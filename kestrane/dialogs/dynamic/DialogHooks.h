#pragma once
// What the server's dialogs need of the program around them: the main window's layout (the
// quick bar and the status bar sit in its bottom bar) and the window those bars live in. The
// program installs its part at start-up; until then, and in tests that install none, the bars go
// into the main skin form's window and nothing is laid out again.
#include <memory>

#include "kestrane/skin/WindowSystem.h"

namespace kestrane {

class DialogHooks {
 public:
  virtual ~DialogHooks() = default;
  // Lays the main window's parts out again.
  virtual void globalLayout() {}
  // The window the status bar and the quick bars are made in; 0 for the main skin form's window.
  virtual skin::WindowId barWindow() { return 0; }
};

// The hooks installed now (the built-in ones while none are).
DialogHooks& dialogHooks();

class DialogHooksInstallation {
 public:
  explicit DialogHooksInstallation(std::shared_ptr<DialogHooks> hooks);
  ~DialogHooksInstallation();
  DialogHooksInstallation(const DialogHooksInstallation&) = delete;
  DialogHooksInstallation& operator=(const DialogHooksInstallation&) = delete;

 private:
  std::shared_ptr<DialogHooks> replaced_;
};

}  // namespace kestrane
