#include "kestrane/dialogs/tipoftheday/wx/WxTipWindows.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/sizer.h>

#include <string>
#include <utility>

#include "kestrane/core/ui/wx/WxConversions.h"
#include "kestrane/core/ui/wx/WxMainWindowPlacement.h"
#include "kestrane/core/web/wx/BrowserControl.h"
#include "kestrane/dialogs/tipoftheday/TipPages.h"

namespace kestrane {
namespace {

constexpr int kNextTipId = 1005;
constexpr int kShowTipsId = 1006;
constexpr int kBrowserId = 1009;

// The dialog tells its owner once, as it goes, and then destroys itself.
class TipDialog : public wxDialog {
 public:
  TipDialog(wxWindow* owner, TipDialogEvents* events, wxDialog*& slot)
      : wxDialog(owner, wxID_ANY, "Tip of the Day", wxDefaultPosition, wxDefaultSize,
                 wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
        events_(events),
        slot_(slot) {
    browser = new BrowserControl(this, kBrowserId);
    // Neither a link nor a redirect of a tip page takes the view off the game's domains.
    browser->setNavigationFilter([](const std::string& url) { return tipNavigationAllowed(url, tipDomains()); });
    showTips = new wxCheckBox(this, kShowTipsId, "Show tips at startup");
    showTips->SetValue(true);
    auto* next = new wxButton(this, kNextTipId, "Next Tip");
    auto* close = new wxButton(this, wxID_CANCEL, "Close");
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(showTips, 1, wxALIGN_CENTER_VERTICAL);
    buttons->Add(next, 0, wxRIGHT, 8);
    buttons->Add(close, 0);
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(browser, 1, wxEXPAND);
    all->Add(buttons, 0, wxEXPAND | wxALL, 8);
    SetSizer(all);
    SetEscapeId(wxID_CANCEL);
    next->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
      if (events_ != nullptr) events_->onNextTip();
    });
    close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { finish(true); });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { finish(true); });
    // Made active by the player, the dialog has no control with the keyboard (it comes up without
    // it, and GTK gives none the focus by itself): "Close" takes it, so that Escape and Enter close
    // the tip.
    Bind(wxEVT_ACTIVATE, [this, close](wxActivateEvent& event) {
      event.Skip();
      if (!event.GetActive()) return;
      CallAfter([this, close] {
        wxWindow* focus = wxWindow::FindFocus();
        if (!finished_ && IsActive() && (focus == nullptr || wxGetTopLevelParent(focus) != this)) close->SetFocus();
      });
    });
  }

  // Gone with its owner window: nothing points at it any more.
  ~TipDialog() override {
    if (!finished_) slot_ = nullptr;
  }

  // Ends the dialog; the owner hears of it unless the program ends it.
  void finish(bool tell) {
    if (finished_) return;
    finished_ = true;
    slot_ = nullptr;
    TipDialogEvents* events = std::exchange(events_, nullptr);
    if (tell && events != nullptr) events->onClosed(showTips->GetValue());
    Destroy();
  }

  BrowserControl* browser = nullptr;
  wxCheckBox* showTips = nullptr;

 private:
  TipDialogEvents* events_;
  wxDialog*& slot_;
  bool finished_ = false;
};

// Centred on the main window (kept on its monitor), or on the screen while the main window is
// smaller than the dialog.
void placeDialog(wxDialog& dialog) {
  const wxSize outer = dialog.GetSize();
  ScreenRect main;
  ScreenRect workArea;
  if (mainWindowPlacementOnScreen(main, workArea) && main.right - main.left >= outer.GetWidth() &&
      main.bottom - main.top >= outer.GetHeight()) {
    const ScreenPoint at = centreWindowOnMonitor(outer.GetWidth(), outer.GetHeight(), main, workArea);
    dialog.Move(at.x, at.y);
  } else {
    dialog.CentreOnScreen();
  }
}

}  // namespace

WxTipWindows::~WxTipWindows() { closeDialog(); }

skin::WindowId WxTipWindows::openDialog(int width, int height, TipDialogEvents* events) {
  if (dialog_ == nullptr) dialog_ = new TipDialog(programMainWindow(), events, dialog_);
  dialog_->SetClientSize(width, height);
  dialog_->Layout();
  placeDialog(*dialog_);
  // The command line keeps the keyboard: a player typing as the tip comes up goes on typing there.
  if (!dialog_->IsShown()) dialog_->ShowWithoutActivating();
  // The main window may still be settling (the tip comes with the login), and some window
  // managers place a dialog of their own accord as it is mapped: it is placed again once up.
  wxDialog* shown = dialog_;
  shown->CallAfter([shown] { placeDialog(*shown); });
  return idOf(dialog_);
}

void WxTipWindows::showPage(const std::string& url) {
  if (dialog_ == nullptr) return;
  static_cast<TipDialog*>(dialog_)->browser->navigate(url);
}

void WxTipWindows::closeDialog() {
  if (dialog_ != nullptr) static_cast<TipDialog*>(dialog_)->finish(false);
}

}  // namespace kestrane
