#pragma once
// The plain child window that skinned surfaces are drawn in ("generic" windows): a left press
// inside it tells its parent which child was pressed, so that rows and labels made of such
// windows can react to the press (the parent hears the child's id, plus 0x20000, in the event's
// integer, and the child as the event object).
#include <wx/event.h>
#include <wx/window.h>

#include "kestrane/platform/wx/SurfaceWindow.h"

namespace kestrane {

wxDECLARE_EVENT(EVT_SKIN_CHILD_PRESS, wxCommandEvent);

class SkinChildWindow : public platform::SurfaceWindow {
 public:
  static constexpr int kPressMarker = 0x20000;

  SkinChildWindow(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = 0);

 private:
  void onLeftDown(wxMouseEvent& event);
};

}  // namespace kestrane
