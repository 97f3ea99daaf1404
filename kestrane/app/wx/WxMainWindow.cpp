#include "kestrane/app/wx/WxMainWindow.h"

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/display.h>

#include "kestrane/app/Client.h"
#include "kestrane/app/wx/KeyboardHome.h"
#include "kestrane/core/settings/Shutdown.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/link/windows/WindowsHooks.h"
#include "kestrane/platform/wx/CoveredWindows.h"
#include "kestrane/platform/wx/SurfaceWindow.h"
#include "kestrane/platform/wx/WxKeys.h"
#include "kestrane/platform/wx/WxText.h"
#include "kestrane/skin/wx/SkinRenderer.h"

namespace kestrane {
namespace {

wxRect workAreaOf(const wxWindow* window) {
  const int index = wxDisplay::GetFromWindow(window);
  return wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
}

}  // namespace

WxMainWindow::WxMainWindow() : settle_(this) {
  const wxRect area = wxDisplay(0u).GetClientArea();
  Create(nullptr, wxID_ANY, "Kestrane", area.GetPosition(), area.GetSize(), wxDEFAULT_FRAME_STYLE | wxCLIP_CHILDREN);
  normal_ = area;
  surface_ =
      new platform::SurfaceWindow(this, wxID_ANY, wxPoint(0, 0), GetClientSize(), wxBORDER_NONE | wxCLIP_CHILDREN);
  surface_->SetBackgroundColour(wxColour(0x15, 0x19, 0x1e));
  platform::paintBackgroundOnly(*this);
  platform::paintBackgroundOnly(*surface_);
  Bind(wxEVT_SIZE, &WxMainWindow::onSize, this);
  Bind(wxEVT_MOVE, &WxMainWindow::onMove, this);
  Bind(wxEVT_CLOSE_WINDOW, &WxMainWindow::onClose, this);
  Bind(wxEVT_ACTIVATE, &WxMainWindow::onActivate, this);
  Bind(wxEVT_CHAR_HOOK, &WxMainWindow::onCharHook, this);
  Bind(wxEVT_TIMER, &WxMainWindow::onSettled, this);
}

EdgeRect WxMainWindow::workArea() const {
  const wxRect area = workAreaOf(this);
  return {area.x, area.y, area.x + area.width, area.y + area.height};
}

MainPlacement WxMainWindow::placement() const {
  MainPlacement placement;
  placement.normal = {normal_.x, normal_.y, normal_.x + normal_.width, normal_.y + normal_.height};
  placement.maximized = IsMaximized();
  return placement;
}

void WxMainWindow::setPlacement(const MainPlacement& placement) {
  const EdgeRect& r = placement.normal;
  if (IsMaximized() && !placement.maximized) Maximize(false);
  // A window manager keeps a maximized window's size and, restored, puts back the one it had
  // before: the new normal rectangle is the program's to put back then.
  normalForRestore_ = IsMaximized() && placement.maximized;
  normal_ = wxRect(r.left, r.top, r.width(), r.height());
  SetSize(normal_);
  // GTK sends a shown window's new place to the window manager at once but its new size only at
  // its next layout pass, after the maximize below: the manager then maximized the window at its
  // new place with its old size, kept that as the size to restore, and the program took it for
  // its normal rectangle. Sent now, the size comes before the maximize.
  if (IsShown()) gtk_container_check_resize(GTK_CONTAINER(GetHandle()));
  if (placement.maximized) Maximize(true);
  Show();
}

void WxMainWindow::setMinimumSize(skin::Size size) { SetMinClientSize(wxSize(size.width, size.height)); }

void WxMainWindow::show() { Show(); }

void WxMainWindow::hide() { Hide(); }

void WxMainWindow::raise() {
  Raise();
  keepDialogsInFront();
}

void WxMainWindow::keepDialogsInFront() {
  for (wxWindow* child : GetChildren()) {
    auto* dialog = dynamic_cast<wxDialog*>(child);
    if (dialog == nullptr || !dialog->IsShown() || dialog->IsModal()) continue;
    // Restacked only: presenting it would take the keyboard from the command line.
    if (GdkWindow* window = gtk_widget_get_window(dialog->GetHandle())) gdk_window_raise(window);
  }
}

void WxMainWindow::setTitle(const std::string& title) { SetTitle(platform::toWx(title)); }

void WxMainWindow::destroy() {
  if (destroying_) return;
  destroying_ = true;
  settle_.Stop();
  // The close can come from deep inside a handler (a box answered within the game link's pump),
  // whose object the tear-down frees: the client lets go of everything once that call has
  // returned, while the windows still stand, as a window's children outlive its own destruction
  // message.
  CallAfter([this] {
    if (client_ != nullptr) client_->tearDown();
    Destroy();
    wxTheApp->ExitMainLoop();
  });
}

void WxMainWindow::noteNormalRect() {
  const bool maximized = IsMaximized();
  const bool restored = wasMaximized_ && !maximized;
  wasMaximized_ = maximized;
  if (restored && normalForRestore_) {
    // Leaving the maximized state after a placement came while maximized: the window manager puts
    // back the size from before the placement. Otherwise it puts back what it had, which the
    // program leaves alone (a resize right after the restore is the player's).
    normalForRestore_ = false;
    restoringNormal_ = true;
    CallAfter([this] {
      restoringNormal_ = false;
      if (!destroying_ && !IsMaximized() && !IsIconized() && GetRect() != normal_) SetSize(normal_);
    });
    return;
  }
  if (!maximized && !restoringNormal_ && !IsIconized() && IsShown()) normal_ = GetRect();
}

void WxMainWindow::onSize(wxSizeEvent& event) {
  if (destroying_ || surface_ == nullptr) return;
  const wxSize size = GetClientSize();
  noteNormalRect();
  settle_.StartOnce(kSettleMillis);
  // The desktop repeats sizes it already gave: the layout runs for new ones only.
  if (size == laidOut_) return;
  laidOut_ = size;
  surface_->SetSize(size);
  // The skin's copy follows the new size before the layout reads its client area.
  if (SkinForm* skin = skinForm()) skin->engine().resize(skin::SkinRenderer::idOf(surface_), {size.x, size.y});
  if (client_ != nullptr) client_->layout().run();
  event.Skip(false);
}

void WxMainWindow::onMove(wxMoveEvent& event) {
  event.Skip();
  if (destroying_) return;
  noteNormalRect();
  settle_.StartOnce(kSettleMillis);
}

void WxMainWindow::onSettled(wxTimerEvent&) {
  if (!destroying_ && client_ != nullptr) client_->mainWindowMoved();
}

void WxMainWindow::onActivate(wxActivateEvent& event) {
  event.Skip();
  if (!event.GetActive() || destroying_ || client_ == nullptr) return;
  commandInputHooks().focusCommandInput();
  // Giving the line the focus brings this window forward; the splash stays in front for its time
  // (unless a box took over meanwhile).
  CallAfter([this] {
    if (destroying_ || client_ == nullptr || !IsActive()) return;
    // Active again after a dialog closed, the window may hold the keyboard in no control at all
    // (or in the bare frame), where keys go nowhere; the request above is dropped when the
    // active window changed on the way. Now that it is settled, the command line takes it.
    const wxWindow* focus = wxWindow::FindFocus();
    if (focus == nullptr || focus == this) client_->focusCommandLineNow();
    client_->raiseSplash();
    keepDialogsInFront();
  });
}

void WxMainWindow::onCharHook(wxKeyEvent& event) {
  // A control that edits text keeps its keys, and the command line takes its own.
  event.Skip();
  // Disabled, the window is behind a modal dialog, whose keys climb here when none of its own
  // controls takes them: they stay the dialog's (its Enter and Escape answer it).
  if (destroying_ || client_ == nullptr || !IsEnabled() || client_->commandLineHasKeyboard() ||
      KeyboardHome::editsText(wxWindow::FindFocus()))
    return;
  // Nothing that takes keys has the keyboard (the command line's focus is still on its way, or a
  // window that takes none had it): the command line takes the keyboard, and this key with it,
  // which would otherwise go nowhere.
  client_->focusCommandLineNow();
  if (client_->keyToCommandLine(platform::keyStrokeOf(event), platform::typedByteOfKeyDown(event))) event.Skip(false);
}

void WxMainWindow::onClose(wxCloseEvent& event) {
  const bool mustGo = !event.CanVeto();
  if (!mustGo) event.Veto();
  shutdownApplication(0, false);
  // The desktop insists (its session ends): the window goes even when a shut-down is under way.
  if (mustGo) destroy();
}

}  // namespace kestrane
