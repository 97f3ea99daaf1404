#pragma once
// The main window on wx: a top-level frame titled "Kestrane" whose whole client area is one
// surface, the window the skin's "Form" is drawn on and every other window of the client lives
// in. It tells the client when it is sized, moved or asked to close, and keeps its own normal
// rectangle (the desktop does not say where a maximized window would go back to). Whenever it
// becomes the active window, the command line takes the keyboard; a key that comes while nothing
// in the window has it goes to the command line too.
#include <wx/frame.h>
#include <wx/timer.h>

#include "kestrane/app/MainWindowSide.h"

namespace kestrane {

class Client;

class WxMainWindow : public wxFrame, public MainWindowSide {
 public:
  // A move or resize counts as finished once the window kept still this long.
  static constexpr int kSettleMillis = 500;

  // Covers the work area, hidden.
  WxMainWindow();

  void setClient(Client* client) { client_ = client; }
  wxWindow* surface() const { return surface_; }

  // MainWindowSide
  EdgeRect workArea() const override;
  MainPlacement placement() const override;
  void setPlacement(const MainPlacement& placement) override;
  void setMinimumSize(skin::Size size) override;
  void show() override;
  void hide() override;
  void raise() override;
  void setTitle(const std::string& title) override;
  void destroy() override;

 private:
  void onSize(wxSizeEvent& event);
  void onMove(wxMoveEvent& event);
  void onClose(wxCloseEvent& event);
  void onActivate(wxActivateEvent& event);
  void onCharHook(wxKeyEvent& event);
  void onSettled(wxTimerEvent& event);
  void noteNormalRect();
  // The dialogs it owns (the tip of the day) back over it: coming forward, the main window may be
  // stacked over them by the window manager, and they would stay hidden behind it.
  void keepDialogsInFront();

  Client* client_ = nullptr;
  wxWindow* surface_ = nullptr;
  wxTimer settle_;
  wxRect normal_;
  wxSize laidOut_;
  bool wasMaximized_ = false;
  bool restoringNormal_ = false;
  // A placement set the normal rectangle while the window stayed maximized.
  bool normalForRestore_ = false;
  bool destroying_ = false;
};

}  // namespace kestrane
