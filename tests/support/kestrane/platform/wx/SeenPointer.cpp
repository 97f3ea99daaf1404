#include "support/kestrane/platform/wx/SeenPointer.h"

#include <wx/window.h>

namespace kestrane::test {

SeenPointer::SeenPointer() { wxEvtHandler::AddFilter(this); }

SeenPointer::~SeenPointer() { wxEvtHandler::RemoveFilter(this); }

int SeenPointer::FilterEvent(wxEvent& event) {
  const wxEventType type = event.GetEventType();
  const bool press = type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK;
  if (type != wxEVT_MOTION && !press && type != wxEVT_LEFT_UP) return Event_Skip;
  auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
  if (window == nullptr) return Event_Skip;
  at_ = window->ClientToScreen(static_cast<wxMouseEvent&>(event).GetPosition());
  if (press) ++presses_;
  if (type == wxEVT_LEFT_UP) ++releases_;
  return Event_Skip;
}

}  // namespace kestrane::test
