#include "kestrane/automation/recording/wx/WxRecordPanelWindows.h"

#include <wx/app.h>
#include <wx/display.h>
#include <wx/frame.h>

#include "kestrane/skin/wx/SkinRenderer.h"

namespace kestrane {
namespace {

wxWindow* mainWindow() { return wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr; }

ScreenRect screenRect(const wxRect& r) {
  return ScreenRect{r.GetLeft(), r.GetTop(), r.GetRight() + 1, r.GetBottom() + 1};
}

}  // namespace

skin::WindowId WxRecordPanelWindows::makePanelWindow(int x, int y, int width, int height) {
  wxWindow* owner = mainWindow();
  long style = wxFRAME_TOOL_WINDOW | wxFRAME_NO_TASKBAR | wxBORDER_NONE;
  if (owner != nullptr) style |= wxFRAME_FLOAT_ON_PARENT;
  auto* frame = new wxFrame(owner, wxID_ANY, "Scripts", wxPoint(x, y), wxDefaultSize, style);
  frame->SetClientSize(width, height);
  frame->Show();
  return skin::SkinRenderer::idOf(frame);
}

bool WxRecordPanelWindows::mainWindowPlacement(ScreenRect& main, ScreenRect& workArea) {
  wxWindow* owner = mainWindow();
  if (owner == nullptr) return false;
  main = screenRect(owner->GetScreenRect());
  const int display = wxDisplay::GetFromWindow(owner);
  workArea = screenRect(wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea());
  return true;
}

}  // namespace kestrane
