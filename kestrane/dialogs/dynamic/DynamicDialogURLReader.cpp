/*
 * Turns the end of a picture download into either a loadImageData call on the control's dialog or
 * a debug message, treating a completion without a content type as a failure.
 */
#include "kestrane/dialogs/dynamic/DynamicDialogURLReader.h"

#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/dialogs/dynamic/DynamicControl.h"
#include "kestrane/dialogs/dynamic/DynamicDialog.h"

namespace kestrane {

void DynamicDialogURLReader::onComplete(const std::string& /*data*/, const std::string& url,
                                        const std::string& contentType, const std::string& /*fileName*/) {
  if (contentType.empty()) {
    fail(url, "");
    return;
  }
  // A control without a dialog drops the picture silently. The dialog receives the reader's shared
  // body, not the data argument.
  if (control_.dialog != nullptr) control_.dialog->loadImageData(control_, sharedBody(), contentType);
}

void DynamicDialogURLReader::onError(const std::string& url, const std::string& message) { fail(url, message); }

void DynamicDialogURLReader::fail(const std::string& url, const std::string& message) {
  if (message.empty())
    debugMessage("Failed to get DynamicControl file '" + url + "'.", true);
  else
    debugMessage("Failed to get DynamicControl file '" + url + "' " + message, true);
}

}  // namespace kestrane
