#pragma once
// Exception guards of the server's dialogs. A guard names its place by a number: it shows the
// message with that number and passes the exception on, so nested guards each show theirs. The
// dialogs' entry points (tag handlers, skin and window events, timers) stop what comes through,
// so nothing reaches the event loop (atEntryPoint).
#include <utility>

#include "kestrane/core/messages/EntryPoint.h"

namespace kestrane {

// The places the guards stand.
enum DialogGuardLine : int {
  kGuardOpenDialog = 130,
  kGuardConstructDialog = 1737,
  kGuardApplyDefinition = 1602,
  kGuardLayout = 4737,
  kGuardAnchors = 3875,
  kGuardUpDownEditBox = 2480,
};

// "Dynamic Dialog Expection": "An exception occured and was caught on line: " + line.
void reportDynamicDialogException(int line);

template <typename Body>
decltype(auto) guarded(int line, Body&& body) {
  try {
    return std::forward<Body>(body)();
  } catch (...) {
    reportDynamicDialogException(line);
    throw;
  }
}

}  // namespace kestrane
