#include "kestrane/core/skinhost/wx/SkinChildWindow.h"

namespace kestrane {

wxDEFINE_EVENT(EVT_SKIN_CHILD_PRESS, wxCommandEvent);

SkinChildWindow::SkinChildWindow(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                                 long style)
    : SurfaceWindow(parent, id, position, size, style) {
  Bind(wxEVT_LEFT_DOWN, &SkinChildWindow::onLeftDown, this);
}

void SkinChildWindow::onLeftDown(wxMouseEvent& event) {
  // The press goes on to its own handlers (the skin renderer) after the parent heard of it.
  event.Skip();
  wxWindow* parent = GetParent();
  if (!parent) return;
  wxCommandEvent press(EVT_SKIN_CHILD_PRESS, GetId());
  press.SetInt((GetId() & 0xFFFF) + kPressMarker);
  press.SetEventObject(this);
  parent->GetEventHandler()->ProcessEvent(press);
}

}  // namespace kestrane
