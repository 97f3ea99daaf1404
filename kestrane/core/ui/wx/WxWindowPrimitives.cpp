/*
 * Carries out window operations on wxWidgets windows that callers name by WindowId, converting
 * rectangles, points, colours and cursors on the way. Each id is looked up anew in the call that
 * gets it; one that finds no window makes a command do nothing and a query give a neutral answer,
 * such as 0, false, a default rectangle or the point unchanged.
 */
#include "kestrane/core/ui/wx/WxWindowPrimitives.h"

#include <wx/app.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "kestrane/core/ui/wx/ScreenOrigin.h"
#include "kestrane/core/ui/wx/WxConversions.h"
#include "kestrane/core/ui/wx/WxCursors.h"
#include "kestrane/platform/wx/WxWindowLifetime.h"

namespace kestrane {

void WxWindowPrimitives::destroyWindow(WindowId window) {
  // The window may be the one whose event is running: it goes once that event returned.
  if (wxWindow* w = windowOf(window)) platform::destroyAfterEvent(w);
}

void WxWindowPrimitives::setParent(WindowId window, WindowId parent) {
  wxWindow* w = windowOf(window);
  wxWindow* to = windowOf(parent);
  // A parent that is not found leaves the window where it is, so this cannot detach a window from
  // its parent.
  if (w != nullptr && to != nullptr && w->GetParent() != to) w->Reparent(to);
}

WindowId WxWindowPrimitives::parentOf(WindowId window) const {
  const wxWindow* w = windowOf(window);
  return w != nullptr ? idOf(w->GetParent()) : 0;
}

EdgeRect WxWindowPrimitives::rect(WindowId window) const {
  const wxWindow* w = windowOf(window);
  return w != nullptr ? edgeRectOf(w->GetRect()) : EdgeRect{};
}

void WxWindowPrimitives::setRect(WindowId window, const EdgeRect& rect) {
  wxWindow* w = windowOf(window);
  // SetSize reads -1 as "keep the current value" unless this flag is given; with it, a child set
  // to x = -1 really lies one pixel left of its parent's client area.
  if (w != nullptr && w->GetRect() != wxRectOf(rect)) w->SetSize(wxRectOf(rect), wxSIZE_ALLOW_MINUS_ONE);
}

// A child at (10, 20) in a parent whose screen origin is (100, 200) gives (110, 220); a top-level
// window's position is on the screen already, even when it has an owner.
EdgeRect WxWindowPrimitives::screenRect(WindowId window) const {
  const wxWindow* w = windowOf(window);
  if (w == nullptr) return {};
  // Through the parent, which is on the screen while a hidden child may not be yet.
  const wxPoint origin = w->GetParent() != nullptr && !w->IsTopLevel() ? screenOrigin(w->GetParent()) + w->GetPosition()
                                                                       : w->GetPosition();
  return edgeRectOf(wxRect(origin, w->GetSize()));
}

skin::Point WxWindowPrimitives::clientToScreen(WindowId window, skin::Point p) const {
  const wxWindow* w = windowOf(window);
  return w != nullptr ? pointOf(screenOrigin(w) + wxPointOf(p)) : p;
}

// The inverse of clientToScreen: with the origin at (100, 200), (105, 205) becomes (5, 5).
skin::Point WxWindowPrimitives::screenToClient(WindowId window, skin::Point p) const {
  const wxWindow* w = windowOf(window);
  return w != nullptr ? pointOf(wxPointOf(p) - screenOrigin(w)) : p;
}

void WxWindowPrimitives::show(WindowId window, bool shown) {
  if (wxWindow* w = windowOf(window)) w->Show(shown);
}

// Tells the window's own state only: it stays true for a shown child of a hidden parent.
bool WxWindowPrimitives::isShown(WindowId window) const {
  const wxWindow* w = windowOf(window);
  return w != nullptr && w->IsShown();
}

void WxWindowPrimitives::lower(WindowId window) {
  if (wxWindow* w = windowOf(window)) w->Lower();
}

void WxWindowPrimitives::refresh(WindowId window) {
  if (wxWindow* w = windowOf(window)) w->Refresh();
}

void WxWindowPrimitives::setCursor(WindowId window, WindowCursor cursor) {
  if (wxWindow* w = windowOf(window)) w->SetCursor(wxCursorOf(cursor));
}

// Does not repaint by itself; refresh makes the new colour show.
void WxWindowPrimitives::setBackgroundColor(WindowId window, ColorRef color) {
  if (wxWindow* w = windowOf(window)) w->SetBackgroundColour(colorOf(color));
}

void WxWindowPrimitives::captureMouse(WindowId window) {
  // Captures do not nest: however often this is called, one releaseMouse ends the window's
  // capture.
  if (wxWindow* w = windowOf(window); w != nullptr && !w->HasCapture()) w->CaptureMouse();
}

void WxWindowPrimitives::releaseMouse(WindowId window) {
  // The toolkit asserts on a release by a window without the capture, so a repeated call is
  // ignored.
  if (wxWindow* w = windowOf(window); w != nullptr && w->HasCapture()) w->ReleaseMouse();
}

bool WxWindowPrimitives::hasCapture(WindowId window) const {
  const wxWindow* w = windowOf(window);
  return w != nullptr && w->HasCapture();
}

skin::Point WxWindowPrimitives::cursorPosition() const { return pointOf(wxGetMousePosition()); }

void WxWindowPrimitives::setCursorPosition(skin::Point screen) {
  wxWindow* top = wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
  if (top == nullptr) return;
  // WarpPointer takes coordinates relative to a window, so the screen point goes through the top
  // window; without one the pointer stays where it is.
  const wxPoint at = top->ScreenToClient(wxPointOf(screen));
  top->WarpPointer(at.x, at.y);
}

skin::Size WxWindowPrimitives::screenSize() const {
  const wxSize size = wxGetDisplaySize();
  return {size.x, size.y};
}

void WxWindowPrimitives::setFocus(WindowId window) {
  if (wxWindow* w = windowOf(window)) w->SetFocus();
}

WindowId WxWindowPrimitives::focusWindow() const { return idOf(wxWindow::FindFocus()); }

bool WxWindowPrimitives::focusInside(WindowId window) const {
  // Starts at the focused window itself, so a window that has the focus counts as inside itself.
  // The walk does not stop at top-level windows: focus in a dialog owned by the window counts too.
  for (const wxWindow* w = wxWindow::FindFocus(); w != nullptr; w = w->GetParent()) {
    if (idOf(w) == window) return true;
  }
  return false;
}

}  // namespace kestrane
