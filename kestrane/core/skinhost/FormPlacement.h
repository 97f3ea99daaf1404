#pragma once
// Where a window of one of the skin's forms opens: centred on the main window and kept on its
// monitor, for the windows that open over the main window (the record panel, the command input
// dialog, the skinned pop-ups).
#include <functional>
#include <string_view>

#include "kestrane/core/ui/WindowPlacement.h"

namespace kestrane {

class SkinForm;

// Asks where the main window and its monitor's work area are; false when that is not known.
using MainWindowPlacement = std::function<bool(ScreenRect& mainWindow, ScreenRect& workArea)>;

// The top-left corner for the form's window; SkinForm::kUseDefault in both coordinates (the
// skin's own place) when the form has no object of that name or the main window's place is not
// known.
ScreenPoint centredFormPosition(SkinForm& form, std::string_view formName, const MainWindowPlacement& placement);

}  // namespace kestrane
