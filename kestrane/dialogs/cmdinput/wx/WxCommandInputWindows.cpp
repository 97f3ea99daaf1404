#include "kestrane/dialogs/cmdinput/wx/WxCommandInputWindows.h"

#include <wx/frame.h>

#include "kestrane/core/ui/wx/ScreenOrigin.h"
#include "kestrane/core/ui/wx/WxConversions.h"
#include "kestrane/core/ui/wx/WxMainWindowPlacement.h"
#include "kestrane/skin/wx/SkinRenderer.h"

namespace kestrane {

skin::WindowId WxCommandInputWindows::makeDialogWindow(int x, int y, int width, int height,
                                                       std::function<void()> closeRequested) {
  wxWindow* owner = programMainWindow();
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
  return mainWindowPlacementOnScreen(main, workArea);
}

skin::Point WxCommandInputWindows::clientToScreen(skin::WindowId window, skin::Point client) {
  wxWindow* w = windowOf(window);
  if (w == nullptr) return client;
  return pointOf(screenOrigin(w) + wxPointOf(client));
}

void WxCommandInputWindows::setMainWindowEnabled(bool enabled) {
  if (wxWindow* owner = programMainWindow()) owner->Enable(enabled);
}

}  // namespace kestrane
