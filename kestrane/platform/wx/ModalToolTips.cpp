#include "kestrane/platform/wx/ModalToolTips.h"

#include <wx/dialog.h>
#include <wx/tooltip.h>
#include <wx/toplevel.h>

namespace kestrane::platform {

ModalToolTips::ModalToolTips() { Register(); }

ModalToolTips::~ModalToolTips() {
  Unregister();
  restore();
}

int ModalToolTips::Enter(wxDialog* dialog) {
  if (open_++ == 0) {
    for (wxWindow* top : wxTopLevelWindows) {
      if (top != dialog && top->GetParent() == nullptr) silence(*top, dialog);
    }
  }
  return wxID_NONE;
}

void ModalToolTips::Exit(wxDialog* /*dialog*/) {
  if (open_ > 0 && --open_ == 0) restore();
}

void ModalToolTips::silence(wxWindow& window, const wxWindow* dialog) {
  if (&window == dialog) return;
  // Taking the tip from the native control also sends away the tip it shows now; the window
  // keeps its text for later.
  if (window.GetToolTip() != nullptr) {
    window.GTKApplyToolTip(nullptr);
    silenced_.emplace_back(&window);
  }
  for (wxWindow* child : window.GetChildren()) silence(*child, dialog);
}

void ModalToolTips::restore() {
  for (const wxWeakRef<wxWindow>& window : silenced_) {
    if (window && window->GetToolTip() != nullptr) window->GTKApplyToolTip(window->GetToolTip()->GetTip().utf8_str());
  }
  silenced_.clear();
}

}  // namespace kestrane::platform
