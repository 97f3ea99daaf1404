#pragma once
// Keeps the keyboard with the command line: whenever a window of the main window that does not
// edit text takes the focus (a native check box clicked, a window that lost it handing it on), the
// command line takes it back once that change is over. Controls that edit text keep it, and so do
// windows of other top-level windows (boxes, dialogs of their own). A key that reaches a
// top-level window already hidden on its way out (a dialog just closed, the display server not yet
// told) goes to the command line, where the player now types.
#include <wx/event.h>
#include <wx/eventfilter.h>

#include <functional>

class wxWindow;

namespace kestrane {

class KeyboardHome : public wxEventFilter {
 public:
  // focusCommandLine gives the command line the keyboard unless it has it; keyToCommandLine gives
  // it a key (true when taken).
  KeyboardHome(wxWindow& mainWindow, std::function<void()> focusCommandLine,
               std::function<bool(const wxKeyEvent&)> keyToCommandLine = {});
  ~KeyboardHome() override;
  KeyboardHome(const KeyboardHome&) = delete;
  KeyboardHome& operator=(const KeyboardHome&) = delete;

  int FilterEvent(wxEvent& event) override;

  // Whether a window keeps the keyboard it was given: a control that edits text.
  static bool editsText(const wxWindow* window);

 private:
  void takeBack();
  int keyOfAHiddenWindow(wxKeyEvent& event);

  wxWindow& main_;
  std::function<void()> focusCommandLine_;
  std::function<bool(const wxKeyEvent&)> keyToCommandLine_;
  bool queued_ = false;
  wxEvtHandler queue_;
};

}  // namespace kestrane
