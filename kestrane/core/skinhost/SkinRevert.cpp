/*
 * Reports a skin defect in one of two ways, chosen by whether a skin other than the default is in
 * use. The question holds the server pump while it waits, and a Yes goes on to resetSkinChoice.
 */
#include "kestrane/core/skinhost/SkinRevert.h"

#include <string>

#include "kestrane/core/linkseam/LinkHooks.h"
#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/core/skinhost/SkinChoice.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/platform/Services.h"

namespace kestrane {

void askRevertSkin(std::string_view text) {
  SkinForm* form = skinForm();
  if (!form || form->skinFileName() == defaultSkinFile()) {
    showPopupMessage(text, "Error");
    return;
  }
  auto& boxes = platform::Services::instance().messageBoxes();
  // Like every other box, this one holds the server pump while it is up.
  linkHooks().setPumpEnabled(false);
  platform::BoxRequest request;
  request.title = "Skin Problem";
  request.text = std::string(text) + "\nDo you want to revert to the default skin?";
  request.icon = platform::BoxIcon::Question;
  request.buttons = platform::BoxButtons::YesNo;
  platform::BoxAnswer answer = boxes.show(request);
  // With boxes nested, the pump stays held until the last one closes: an inner box that ends finds
  // the outer one still up.
  if (!boxes.boxUp()) linkHooks().setPumpEnabled(true);
  if (answer == platform::BoxAnswer::Yes) resetSkinChoice(true);
}

}  // namespace kestrane
