#include "kestrane/dialogs/cmdinput/wx/WxCommandInputWindows.h"

#include <wx/dcclient.h>
#include <wx/event.h>
#include <wx/frame.h>

#include "kestrane/core/ui/wx/ScreenOrigin.h"
#include "kestrane/core/ui/wx/WxConversions.h"
#include "kestrane/core/ui/wx/WxMainWindowPlacement.h"
#include "kestrane/skin/wx/SkinRenderer.h"

namespace kestrane {
namespace {

// One pixel that takes the keyboard for the dialog, which has no control of its own: GTK gives
// the keys of a window to the child that has the focus, and without one the dialog hears none.
class CommandInputKeys : public wxWindow {
 public:
  explicit CommandInputKeys(wxWindow* parent)
      : wxWindow(parent, wxID_ANY, wxPoint(0, 0), wxSize(1, 1), wxBORDER_NONE | wxWANTS_CHARS) {
    SetCanFocus(true);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { wxPaintDC dc(this); });
  }
  bool AcceptsFocus() const override { return true; }
};

}  // namespace

skin::WindowId WxCommandInputWindows::makeDialogWindow(int x, int y, int width, int height,
                                                       std::function<void()> closeRequested,
                                                       std::function<void(bool enter)> keyed) {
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
  // wx lays a frame's only child over all of it: a hidden sibling keeps the keys' pixel in place.
  (new wxWindow(frame, wxID_ANY))->Hide();
  auto* keys = new CommandInputKeys(frame);
  frame->Bind(wxEVT_ACTIVATE, [keys](wxActivateEvent& event) {
    event.Skip();
    if (event.GetActive()) keys->SetFocus();
  });
  // The dialog may end in its answer: it runs once this event has returned (a pending call goes
  // with the window). Every other key ends here too: the dialog has no control that types, and a
  // key let on would climb to the main window, which hands it to the command line and takes the
  // keyboard from the dialog.
  frame->Bind(wxEVT_CHAR_HOOK, [frame, keyed = std::move(keyed)](wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    const bool enter = key == WXK_RETURN || key == WXK_NUMPAD_ENTER;
    if ((!enter && key != WXK_ESCAPE) || event.HasAnyModifiers() || !keyed) return;
    frame->CallAfter([keyed, enter] { keyed(enter); });
  });
  frame->Show();
  frame->Raise();
  keys->SetFocus();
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
