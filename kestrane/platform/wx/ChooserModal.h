#pragma once
// The desktop's choosers (file, font and colour dialogs) shown for the program: each waits in a
// loop of its own for the player's answer, which the end the desktop asks for must not wait on.
#include <wx/dialog.h>

namespace kestrane::platform {

// Shows the chooser and waits: what ShowModal returns, wxID_CANCEL when the program is ending (it
// does not show then) or its end came while the chooser was up.
int showChooser(wxDialog& chooser);

}  // namespace kestrane::platform
