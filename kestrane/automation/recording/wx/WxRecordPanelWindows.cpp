/*
 * Creates the record panel's borderless top-level frame for the skin and passes the main window's
 * placement on from the shared helper.
 */
#include "kestrane/automation/recording/wx/WxRecordPanelWindows.h"

#include <wx/frame.h>

#include "kestrane/core/ui/wx/WxMainWindowPlacement.h"
#include "kestrane/skin/wx/SkinRenderer.h"

namespace kestrane {

skin::WindowId WxRecordPanelWindows::makePanelWindow(int x, int y, int width, int height) {
  wxWindow* owner = programMainWindow();
  long style = wxFRAME_TOOL_WINDOW | wxFRAME_NO_TASKBAR | wxBORDER_NONE;
  // Floating needs a parent to float on, so without a main window the frame is made ownerless and
  // lacks this style.
  if (owner != nullptr) style |= wxFRAME_FLOAT_ON_PARENT;
  auto* frame = new wxFrame(owner, wxID_ANY, "Scripts", wxPoint(x, y), wxDefaultSize, style);
  frame->SetClientSize(width, height);
  frame->Show();
  return skin::SkinRenderer::idOf(frame);
}

bool WxRecordPanelWindows::mainWindowPlacement(ScreenRect& main, ScreenRect& workArea) {
  return mainWindowPlacementOnScreen(main, workArea);
}

}  // namespace kestrane
