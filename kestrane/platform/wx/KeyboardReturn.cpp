#include "kestrane/platform/wx/KeyboardReturn.h"

#include <wx/toplevel.h>

namespace kestrane::platform {

KeyboardReturn::KeyboardReturn(const wxWindow* owner) : owner_(owner), focused_(wxWindow::FindFocus()) {}

KeyboardReturn::~KeyboardReturn() {
  wxWindow* focused = focused_;
  if (focused == nullptr || focused->IsBeingDeleted() || !focused->IsShownOnScreen()) return;
  // The desktop activates the owner anyway; another top-level window has to be brought forward.
  wxWindow* top = wxGetTopLevelParent(focused);
  if (top != nullptr && top != owner_) top->Raise();
  focused->SetFocus();
}

}  // namespace kestrane::platform
