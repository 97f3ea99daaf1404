#include "kestrane/dialogs/dynamic/DialogGuard.h"

#include <string>

#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/messages/MessageBoxes.h"

namespace kestrane {

void reportDynamicDialogException(int line) {
  showMessage("Dynamic Dialog Expection", "An exception occured and was caught on line: " + std::to_string(line));
}

void stopExceptions(const char* where, const std::exception_ptr& error) {
  std::string what = "unknown exception";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  debugMessage(std::string(where) + ": " + what, true);
}

}  // namespace kestrane
