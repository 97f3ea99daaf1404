#include "kestrane/app/wx/KeyboardHome.h"

#include <wx/textentry.h>
#include <wx/toplevel.h>
#include <wx/window.h>

namespace kestrane {

KeyboardHome::KeyboardHome(wxWindow& mainWindow, std::function<void()> focusCommandLine,
                           std::function<bool(const wxKeyEvent&)> keyToCommandLine)
    : main_(mainWindow),
      focusCommandLine_(std::move(focusCommandLine)),
      keyToCommandLine_(std::move(keyToCommandLine)) {
  wxEvtHandler::AddFilter(this);
}

KeyboardHome::~KeyboardHome() { wxEvtHandler::RemoveFilter(this); }

bool KeyboardHome::editsText(const wxWindow* window) { return dynamic_cast<const wxTextEntry*>(window) != nullptr; }

int KeyboardHome::FilterEvent(wxEvent& event) {
  if (event.GetEventType() == wxEVT_CHAR_HOOK) return keyOfAHiddenWindow(static_cast<wxKeyEvent&>(event));
  if (event.GetEventType() != wxEVT_SET_FOCUS) return Event_Skip;
  auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
  if (window == nullptr || window == &main_ || editsText(window) || wxGetTopLevelParent(window) != &main_)
    return Event_Skip;
  // The change of focus runs its course first; the command line's own focus ends up here too and
  // is left alone by focusCommandLine.
  if (!queued_) {
    queued_ = true;
    queue_.CallAfter([this] { takeBack(); });
  }
  return Event_Skip;
}

int KeyboardHome::keyOfAHiddenWindow(wxKeyEvent& event) {
  auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
  wxWindow* top = window != nullptr ? wxGetTopLevelParent(window) : nullptr;
  // A window hides at once when it closes, but the display server hears of it only when the
  // program next flushes its requests: keys typed meanwhile still come to the window that goes.
  if (top == nullptr || top == &main_ || top->IsShown() || !keyToCommandLine_ || !main_.IsShown()) return Event_Skip;
  return keyToCommandLine_(event) ? Event_Processed : Event_Skip;
}

void KeyboardHome::takeBack() {
  queued_ = false;
  const wxWindow* focus = wxWindow::FindFocus();
  if (focus == nullptr || editsText(focus) || wxGetTopLevelParent(const_cast<wxWindow*>(focus)) != &main_) return;
  if (focusCommandLine_) focusCommandLine_();
}

}  // namespace kestrane
