#pragma once
// The client's cursors as wx shows them: the desktop's own shapes, and pictures of ours for those
// it has none of.
#include <wx/cursor.h>

#include "kestrane/core/ui/WindowPrimitives.h"

namespace kestrane {

wxCursor wxCursorOf(WindowCursor cursor);

}  // namespace kestrane
