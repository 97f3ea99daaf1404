#pragma once
// The keyboard's way back after a window of the desktop's own that belongs to the main window (a
// message box, a file, font or colour chooser): the desktop hands the keyboard to that owner as the
// window goes, while the player goes on in the window that opened it (a dialog, whose next key
// would reach the main window instead).
#include <wx/window.h>

// After the window's header: the weak reference's own does not include the standard ones it uses.
#include <wx/weakref.h>

namespace kestrane::platform {

// Notes where the keyboard is when made; when it ends, gives the keyboard back there, bringing that
// window's top-level window forward when it is not `owner`.
class KeyboardReturn {
 public:
  explicit KeyboardReturn(const wxWindow* owner);
  ~KeyboardReturn();
  KeyboardReturn(const KeyboardReturn&) = delete;
  KeyboardReturn& operator=(const KeyboardReturn&) = delete;

 private:
  const wxWindow* owner_;
  wxWeakRef<wxWindow> focused_;
};

}  // namespace kestrane::platform
