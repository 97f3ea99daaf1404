/*
 * Watches mouse events through a wxWidgets event filter, registered for the object's lifetime, and
 * notes the pointer's screen position and the left-button counts. It returns Event_Skip
 * throughout, so the program still handles the events as usual. underPointer is separate: it asks
 * GDK afresh and uses none of the recorded state.
 */
#include "support/kestrane/platform/wx/SeenPointer.h"

#include <gtk/gtk.h>
#include <wx/window.h>

namespace kestrane::test {

SeenPointer::SeenPointer() { wxEvtHandler::AddFilter(this); }

SeenPointer::~SeenPointer() { wxEvtHandler::RemoveFilter(this); }

int SeenPointer::FilterEvent(wxEvent& event) {
  const wxEventType type = event.GetEventType();
  // The second press of a double click arrives as a DCLICK event, so it counts as a press too and
  // presses stay in step with releases.
  const bool press = type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK;
  if (type != wxEVT_MOTION && !press && type != wxEVT_LEFT_UP) return Event_Skip;
  auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
  if (window == nullptr) return Event_Skip;
  // Where the X server had the pointer for this event: a window that moved since (a frame being
  // dragged) would place the event's own point elsewhere now.
  gdouble x = 0;
  gdouble y = 0;
  GdkEvent* current = gtk_get_current_event();
  if (current != nullptr && gdk_event_get_root_coords(current, &x, &y))
    at_ = wxPoint(static_cast<int>(x), static_cast<int>(y));
  else
    at_ = window->ClientToScreen(static_cast<wxMouseEvent&>(event).GetPosition());
  // gtk_get_current_event returns a copy that the caller owns.
  if (current != nullptr) gdk_event_free(current);
  if (press) ++presses_;
  if (type == wxEVT_LEFT_UP) ++releases_;
  return Event_Skip;
}

std::string SeenPointer::underPointer() {
  GdkDisplay* display = gdk_display_get_default();
  GdkSeat* seat = display != nullptr ? gdk_display_get_default_seat(display) : nullptr;
  GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
  if (pointer == nullptr) return "no pointer";
  GdkWindow* window = gdk_device_get_window_at_position(pointer, nullptr, nullptr);
  if (window == nullptr) return "a window of another client";
  gpointer widget = nullptr;
  // GTK keeps the owning widget in a GDK window's user data.
  gdk_window_get_user_data(window, &widget);
  const std::string type = widget != nullptr ? G_OBJECT_TYPE_NAME(widget) : "no widget";
  return "a window of the program (" + type + (gdk_window_is_viewable(window) ? "" : ", not viewable") + ")";
}

}  // namespace kestrane::test
