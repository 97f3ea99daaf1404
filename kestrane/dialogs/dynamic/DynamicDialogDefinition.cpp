// Applying a definition: each child element checked against its type, then made, replacing or
// refreshing the control of its id; then the layout, the containers and the values.
#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/ui/ClientHooks.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/dialogs/dynamic/ControlNumbers.h"
#include "kestrane/dialogs/dynamic/DefinitionFormat.h"
#include "kestrane/dialogs/dynamic/DialogGuard.h"
#include "kestrane/dialogs/dynamic/DynamicDialog.h"
#include "kestrane/dialogs/dynamic/DynamicDialogManager.h"

namespace kestrane {

// Applies one definition to the dialog, on top of what is already there unless it asks for a
// clear. Layout waits until all its controls exist, because containers place other controls that
// may come later in the definition.
void DynamicDialog::parseDefinition(const TeskDomNode& definition) {
  EventScope scope(*this);
  guarded(kGuardApplyDefinition, [&] {
    DialogWindows& windows = dialogWindows();
    // The window is hidden during the rebuild, so half-made controls are not seen. It is shown
    // again at the end only if it was visible before.
    const bool wasVisible = clientWindow_ != 0 && windows.isShown(clientWindow_);
    if (wasVisible) windows.show(clientWindow_, false);
    // The mere presence of the attribute clears the dialog, whatever its value.
    if (definition.queryAttribute("clear")) clearControls();

    // Controls past the caps are not made; one line tells how many.
    const std::size_t others = manager_.controlsBesides(*this);
    std::size_t refused = 0;
    for (const TeskDomNode* child = definition.firstChild(); child != nullptr; child = child->nextSibling()) {
      if (!child->isElement()) continue;
      const std::string type = child->getName();
      if (!hasReadableAttributes(*child)) {
        child->getAttribute("id");  // the node reports the start tag it cannot read
        continue;
      }
      const std::string name = child->getAttribute("id");
      if (DynamicControl* existing = findControl(name)) {
        // The type of the existing control decides, not that of the new element. The shared timer
        // keeps running and the control keeps its window and place.
        if (existing->type == "timer") {
          // A countdown is refreshed in place, measured afresh from its new end.
          existing->value = existing->max = child->getAttribute("value");
          // Zero makes updateTimer measure the whole span again. Without it the bar would go on
          // using the length of the earlier countdown.
          existing->timerTotal = 0;
          updateTimer(*existing);
          continue;
        }
        // The old control goes before the caps are tested, so a full dialog can still have one of
        // its controls replaced. A control with the same id and "_UD" added goes with it.
        removeControl(existing);
        removeControl(findControl(name + "_UD"));
      }
      if (controls_.size() >= DynamicDialogManager::kMaxDialogControls ||
          others + controls_.size() >= DynamicDialogManager::kMaxServerControls) {
        ++refused;
        continue;
      }
      // The control joins the list before it is checked, so each refusal below has to remove it
      // again. Otherwise a control without a window would remain and count against the caps.
      DynamicControl& control = appendControl(DynamicControl::read(*child, defaultControlHeight_));
      control.type = type;
      control.dialog = this;
      const ControlTypeRule* rule = controlTypeRule(type);
      if (rule == nullptr) {
        debugMessage("Invalid DyanmicControl type: " + type, true);
        removeControl(&control);
        continue;
      }
      const std::string missing = missingAttributes(*rule, *child);
      if (!missing.empty()) {
        debugMessage(std::string(rule->message) + missing, true);
        removeControl(&control);
        continue;
      }
      createControl(control, *child);
    }
    if (refused > 0) debugMessage("Too many controls, " + std::to_string(refused) + " of " + id_ + " not made", true);

    // Runs before the size is read, so the layout below works with the size the window has after
    // it.
    if (id_ == "quick") clientHooks().globalLayout();
    const EdgeRect outer = windows.rect(outerWindow_);
    layout(numberText(outer.width()), numberText(outer.height()));
    // Containers are placed after the general layout, since their controls are set in relation to
    // a container that must already have its final place.
    for (std::size_t i = 0; i < controls_.size(); ++i) {
      DynamicControl& control = *controls_[i];
      if (control.type == "skin") placeSkinControls(control);
      if (control.type == "cell") positionCellControls(control);
    }
    // Links made above have not had the current preset applied to their underline.
    restyleLinks();
    refreshValues();
    if (wasVisible) windows.show(clientWindow_, true);
  });
}

// Picks the maker by the type, which parseDefinition has already matched against the known rules.
// The element is passed along for attributes that matter only while the control is made, such as
// "focus" and "scroll".
void DynamicDialog::createControl(DynamicControl& control, const TeskDomNode& element) {
  const std::string& type = control.type;
  if (type == "cmdButton") {
    createButton(control);
  } else if (type == "closeButton") {
    createCloseButton(control);
  } else if (type == "hScrollBar" || type == "vScrollBar") {
    createScrollBar(control, type == "hScrollBar");
  } else if (type == "upDown") {
    createUpDown(control);
  } else if (type == "upDownEditBox") {
    // The attribute counts by being there, so even an empty "focus" gives the field the focus.
    // This type is made under a guard of its own, within the one around the whole definition.
    guarded(kGuardUpDownEditBox, [&] { createUpDownEditBox(control, element.queryAttribute("focus").has_value()); });
  } else if (type == "sep") {
    // Separators get a numbered id such as "sep7", so that each one can be found on its own
    // whatever id the definition gave. After that a separator is a label that shows a bar unless a
    // value was given.
    renameControl(control, "sep" + std::to_string(manager_.nextSeparatorNumber()));
    control.text = "|";
    if (control.value.empty()) control.value = control.valueCopy = "|";
    createLabel(control);
  } else if (type == "label") {
    createLabel(control);
  } else if (type == "link" || type == "menuLink") {
    createLink(control);
  } else if (type == "customMenuLink") {
    createCustomMenuLink(control);
  } else if (type == "editBox") {
    createEditBox(control, element.queryAttribute("focus").has_value());
  } else if (type == "dropDownBox") {
    createDropDownBox(control);
  } else if (type == "checkBox") {
    createCheckBox(control);
  } else if (type == "radio") {
    createRadio(control);
  } else if (type == "streamBox") {
    // Only the exact word "auto" makes the box follow its output. A missing attribute or another
    // word leaves that off.
    createStreamBox(control, element.getAttribute("scroll") == "auto");
  } else if (type == "image" || type == "menuImage") {
    createImage(control);
  } else if (type == "skin" || type == "cell") {
    createPanel(control);
  } else if (type == "progressBar") {
    createProgressBar(control);
  } else if (type == "timer") {
    createTimer(control);
  } else if (type == "map") {
    createMapControl(control);
  }
}

}  // namespace kestrane
