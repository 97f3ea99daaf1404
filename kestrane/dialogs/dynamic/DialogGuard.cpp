/*
 * Shows the number of the guard that caught an exception in a message box; rethrowing is left to
 * guarded.
 */
#include "kestrane/dialogs/dynamic/DialogGuard.h"

#include <string>

#include "kestrane/core/messages/MessageBoxes.h"

namespace kestrane {

void reportDynamicDialogException(int line) {
  showMessage("Dynamic Dialog Expection", "An exception occured and was caught on line: " + std::to_string(line));
}

}  // namespace kestrane
