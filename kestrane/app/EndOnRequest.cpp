/*
 * Shuts the application down at once when no box or chooser is up; otherwise dismisses them and
 * tries again through later until none is left.
 */
#include "kestrane/app/EndOnRequest.h"

#include "kestrane/core/settings/Shutdown.h"
#include "kestrane/platform/MessageBoxService.h"
#include "kestrane/platform/Services.h"

namespace kestrane {

void endOnRequest(const RunLater& later) {
  platform::MessageBoxService& boxes = platform::Services::instance().messageBoxes();
  if (boxes.boxUp() || boxes.chooserUp()) {
    boxes.dismissAll();
    if (later) later([later] { endOnRequest(later); });
    return;
  }
  shutdownApplication(0, false);
}

}  // namespace kestrane
