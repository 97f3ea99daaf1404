#pragma once
// While a modal dialog is up, the windows behind it show no tooltips. GTK shows the tip of any
// control under the pointer, one of a window the dialog holds too, so a tip of the main window
// would come up over the dialog, and one on screen as the dialog opens would stay there. The tips
// come back as the last modal dialog ends.
#include <wx/modalhook.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <vector>

namespace kestrane::platform {

class ModalToolTips : public wxModalDialogHook {
 public:
  ModalToolTips();
  ~ModalToolTips() override;
  ModalToolTips(const ModalToolTips&) = delete;
  ModalToolTips& operator=(const ModalToolTips&) = delete;

 protected:
  int Enter(wxDialog* dialog) override;
  void Exit(wxDialog* dialog) override;

 private:
  void silence(wxWindow& window, const wxWindow* dialog);
  void restore();

  int open_ = 0;
  std::vector<wxWeakRef<wxWindow>> silenced_;
};

}  // namespace kestrane::platform
