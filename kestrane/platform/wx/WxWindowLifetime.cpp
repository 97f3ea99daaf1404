/*
 * Hides a window now and queues its destruction on the application, or destroys it directly when
 * there is none.
 */
#include "kestrane/platform/wx/WxWindowLifetime.h"

#include <wx/app.h>
#include <wx/weakref.h>
#include <wx/window.h>

namespace kestrane::platform {

void destroyAfterEvent(wxWindow* window) {
  if (window == nullptr) return;
  if (window->HasCapture()) window->ReleaseMouse();
  window->Hide();
  // Turns null if the window is deleted before the queued call runs.
  wxWeakRef<wxWindow> weak(window);
  auto destroy = [weak] {
    if (weak) weak->Destroy();
  };
  if (wxTheApp != nullptr)
    wxTheApp->CallAfter(destroy);
  else
    destroy();
}

}  // namespace kestrane::platform
