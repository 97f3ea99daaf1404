/*
 * Runs a dialog's modal loop with a callback registered at the message box service that can cancel
 * it, and skips the loop once that service is ending.
 */
#include "kestrane/platform/wx/ChooserModal.h"

#include "kestrane/platform/MessageBoxService.h"
#include "kestrane/platform/Services.h"

namespace kestrane::platform {

int showChooser(wxDialog& chooser) {
  MessageBoxService& boxes = Services::instance().messageBoxes();
  if (boxes.ending()) return wxID_CANCEL;
  const MessageBoxService::ChooserOnScreen onScreen(boxes, [&chooser] {
    if (chooser.IsModal()) chooser.EndModal(wxID_CANCEL);
  });
  return chooser.ShowModal();
}

}  // namespace kestrane::platform
