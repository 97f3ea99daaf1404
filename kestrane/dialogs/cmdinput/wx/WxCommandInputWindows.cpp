#include "kestrane/dialogs/cmdinput/wx/WxCommandInputWindows.h"

#include <wx/app.h>
#include <wx/display.h>
#include <wx/frame.h>

#include "kestrane/core/ui/wx/WxConversions.h"
#include "kestrane/skin/wx/SkinRenderer.h"

namespace kestrane {
namespace {

wxWindow* mainWindow() { return wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr; }

ScreenRect screenRect(const wxRect& r) {
  return ScreenRect{r.GetLeft(), r.GetTop(), r.GetRight() + 1, r.GetBottom() + 1};
}

}  // namespace

skin::WindowId WxCommandInputWindows::makeDialogWindow(int x, int y, int width, int height,
                                                       std::function<void()> closeRequested) {
  wxWindow* owner = mainWindow();
  long style = wxFRAME_TOOL_WINDOW | wxFRAME_NO_TASKBAR | wxBORDER_NONE;
  if (owner != nullptr) style |= wxFRAME_FLOAT_ON_PARENT;
  auto* frame = new wxFrame(owner, wxID_ANY, "Command Input", wxPoint(x, y), wxDefaultSize, style);
  frame->SetClientSize(width, height);
  // The dialog ends itself, and its window with it; a close request only asks it to.
  frame->Bind(wxEVT_CLOSE_WINDOW, [closeRequested = std::move(closeRequested)](wxCloseEvent& event) {
    if (!event.CanVeto()) {
      event.Skip();
      return;
    }
    event.Veto();
    if (closeRequested) closeRequested();
  });
  frame->Show();
  frame->Raise();
  return skin::SkinRenderer::idOf(frame);
}

bool WxCommandInputWindows::mainWindowPlacement(ScreenRect& main, ScreenRect& workArea) {
  wxWindow* owner = mainWindow();
  if (owner == nullptr) return false;
  main = screenRect(owner->GetScreenRect());
  const int display = wxDisplay::GetFromWindow(owner);
  workArea = screenRect(wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea());
  return true;
}

skin::Point WxCommandInputWindows::clientToScreen(skin::WindowId window, skin::Point client) {
  wxWindow* w = windowOf(window);
  if (w == nullptr) return client;
  return pointOf(w->ClientToScreen(wxPointOf(client)));
}

void WxCommandInputWindows::setMainWindowEnabled(bool enabled) {
  if (wxWindow* owner = mainWindow()) owner->Enable(enabled);
}

}  // namespace kestrane
