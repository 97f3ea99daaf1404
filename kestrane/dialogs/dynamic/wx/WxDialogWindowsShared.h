#pragma once
// What the two halves of the wx dialog windows share: the toolkit's cursor of a dialog cursor, and
// moving a rect.
#include <wx/cursor.h>

#include "kestrane/core/ui/EdgeRect.h"
#include "kestrane/dialogs/dynamic/DialogWindows.h"

namespace kestrane {

inline wxStockCursor stockCursorOf(DialogCursor cursor) {
  switch (cursor) {
    case DialogCursor::Hand:
      return wxCURSOR_HAND;
    case DialogCursor::SizeNorthSouth:
      return wxCURSOR_SIZENS;
    case DialogCursor::Arrow:
    case DialogCursor::Default:
      break;
  }
  return wxCURSOR_ARROW;
}

inline EdgeRect shifted(const EdgeRect& r, int dx, int dy) {
  return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

}  // namespace kestrane
