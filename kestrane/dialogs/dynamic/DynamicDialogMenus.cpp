// The pop-up menus of a dialog's controls (custom menu links, drop-down boxes, progress bars) and
// what a choice does.
#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/messages/MessageBoxes.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/dialogs/dynamic/DialogGuard.h"
#include "kestrane/dialogs/dynamic/DialogLinks.h"
#include "kestrane/dialogs/dynamic/DynamicDialog.h"

namespace kestrane {
namespace {

// The "_progba" argument of each text choice of a progress bar's menu.
const char* progressTextChoice(int item) {
  // The item numbers are those showProgressBarMenu gives its text choices, and both must change
  // together. The arguments do not run in menu order: item 5 sends "3" and item 6 sends "2".
  switch (item) {
    case 3:
      return "0";  // full
    case 4:
      return "1";  // short
    case 5:
      return "3";  // numbers only
    case 6:
      return "2";  // none
    default:
      return nullptr;
  }
}

}  // namespace

void DynamicDialog::popUpMenu(DynamicControl& control, const skin::Menu& menu, skin::Point screen) {
  SkinForm* form = skinForm();
  if (form == nullptr) return;
  // Set before the menu is shown, as the choice comes back through onMenuCommand, which knows the
  // control only from here.
  menuControl_ = &control;
  form->trackPopupMenu(menu, screen.x, screen.y, this);
}

void DynamicDialog::showControlMenu(DynamicControl& control) {
  popUpMenu(control, control.menu, dialogWindows().cursorPosition());
}

void DynamicDialog::showDropDownMenu(DynamicControl& control) {
  // The release that closed the menu over the box does not open it again.
  if (control.menuJustClosed) {
    // The flag swallows one release only, so the next one opens the menu again.
    control.menuJustClosed = false;
    return;
  }
  const EdgeRect box = dialogWindows().screenRect(control.window);
  popUpMenu(control, control.menu, {box.left, box.bottom});
}

void DynamicDialog::showProgressBarMenu(DynamicControl& control) {
  skin::Menu menu;
  skin::MenuItem& color = menu.addSubmenu("Color");
  // Exactly one of the two entries gets true for the colour test: "Default" while the bar's colour
  // is "skin", "Custom..." for any other.
  color.submenu.push_back({1, "Default", true, control.barColour == "skin", false, {}});
  color.submenu.push_back({2, "Custom...", true, control.barColour != "skin", false, {}});
  if (control.customText) {
    skin::MenuItem& text = menu.addSubmenu("Text");
    text.submenu.push_back({3, "full", true, false, false, {}});
    text.submenu.push_back({4, "short", true, false, false, {}});
    text.submenu.push_back({5, "numbers only", true, false, false, {}});
    text.submenu.push_back({6, "none", true, false, false, {}});
  }
  popUpMenu(control, menu, dialogWindows().cursorPosition());
}

void DynamicDialog::onMenuCommand(int itemId) {
  EventScope scope(*this);
  atEntryPoint("DynamicDialog::onMenuCommand", [&] {
    // Taken and cleared at once, so one opened menu answers for one choice. A further call without
    // a new popUpMenu ends in the message below.
    DynamicControl* control = menuControl_;
    menuControl_ = nullptr;
    if (control == nullptr) {
      debugMessage("Got a MenuSelection, but no menu was opened!", true);
      return;
    }
    // A dialog closed while its menu was up ignores the choice.
    if (retired_) return;
    const std::string& type = control->type;
    // Both maps must have the item. That also keeps the lookups with [] below from adding an empty
    // entry.
    const bool known = control->menuTexts.count(itemId) != 0 && control->menuValues.count(itemId) != 0;
    if (type == "dropDownBox") {
      DialogWindows& windows = dialogWindows();
      const EdgeRect box = windows.screenRect(control->window);
      const skin::Point cursor = windows.cursorPosition();
      // Done before the return for item 0, because a menu closed without a choice must set the
      // flag as well. A cursor exactly on the box's border counts as outside.
      if (cursor.x > box.left && cursor.x < box.right && cursor.y > box.top && cursor.y < box.bottom)
        control->menuJustClosed = true;
      if (itemId == 0 || !known) return;
      // Stored before refreshValues and replaceTokens run, so that both work with the new choice
      // and not the old one.
      control->value = control->valueCopy = control->menuValues[itemId];
      if (control->skinElement != nullptr) {
        if (SkinElement* selection = control->skinElement->findChild("Selection", false))
          selection->setText(control->menuTexts[itemId]);
      }
      refreshValues();
      if (!control->cmd.empty()) sendCommand(replaceTokens(control->cmd));
    } else if (type == "customMenuLink") {
      if (itemId == 0) return;
      // An item without a text gets the message box; one with a text but no value does nothing.
      if (control->menuTexts.count(itemId) == 0) {
        showMessage("Coming soon...", "Customize has not been implemented yet.");
      } else if (known) {
        sendCommand(control->menuValues[itemId]);
        dialogLinks().echoCommand(control->menuTexts[itemId]);
      }
    } else if (type == "progressBar") {
      if (itemId == 1 || itemId == 2) {
        chooseBarColor(*control, itemId == 1);
      } else if (const char* choice = progressTextChoice(itemId)) {
        // For a control with the id "health", item 5 sends "_progba health 3".
        sendCommand("_progba " + control->id + " " + choice);
      } else if (itemId != 0) {
        fatalError("Invalid progressBar menu item: " + std::to_string(itemId));
      }
    }
  });
}

}  // namespace kestrane
