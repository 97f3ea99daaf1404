#pragma once
// The window side of the tip of the day: a modeless dialog titled "Tip of the Day" with a web
// page, "Next Tip", the check box "Show tips at startup" and "Close". The program installs the wx
// side (dialogs/tipoftheday/wx); tests install a fake. Until one is installed no dialog opens.
#include <string>

#include "kestrane/platform/Seam.h"
#include "kestrane/skin/WindowSystem.h"

namespace kestrane {

// What the dialog tells its owner. After onClosed the window is gone.
class TipDialogEvents {
 public:
  virtual ~TipDialogEvents() = default;
  virtual void onNextTip() = 0;
  // "Close", Escape or the close box; showAtStartup is the check box's state.
  virtual void onClosed(bool showAtStartup) = 0;
};

class TipWindows {
 public:
  virtual ~TipWindows() = default;
  // Opens the dialog, shown with its check box checked, centred on the main window with that
  // client size; a dialog already open is resized and kept. 0 when none can be made.
  virtual skin::WindowId openDialog(int /*width*/, int /*height*/, TipDialogEvents* /*events*/) { return 0; }
  // Shows the page in the open dialog.
  virtual void showPage(const std::string& /*url*/) {}
  // Closes the open dialog without telling its owner (the program ends).
  virtual void closeDialog() {}
};

inline const Seam<TipWindows>::Name kTipWindowsSeam{"TipWindows", "kestrane/app/wx/ProgramWindows.cpp"};
inline TipWindows& tipWindows() { return Seam<TipWindows>::get(); }
using TipWindowsInstallation = Seam<TipWindows>::Installation;

}  // namespace kestrane
