// Binding controls to the skin: the object of each control type, its justification and tooltip,
// and sizing a control to its text. What a control shows goes through its skin object.
#include "kestrane/core/messages/DebugLog.h"
#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinForm.h"
#include "kestrane/dialogs/dynamic/ControlNumbers.h"
#include "kestrane/dialogs/dynamic/DefinitionFormat.h"
#include "kestrane/dialogs/dynamic/DynamicDialog.h"
#include "kestrane/dialogs/dynamic/DynamicDialogURLReader.h"
#include "kestrane/platform/TextCodec.h"
#include "kestrane/skin/ObjectKind.h"

namespace kestrane {
namespace {

bool isLinkType(std::string_view type) { return type == "link" || type == "menuLink" || type == "customMenuLink"; }

// A control without a justification gets 5; any other text goes through parseControlNumber.
int justificationOf(const DynamicControl& control) {
  return control.justify.empty() ? 5 : parseControlNumber(control.justify);
}

}  // namespace

// Returns null, with nothing registered, when there is no skin form or the control's window is 0,
// so callers must test the result. The element carries the control's id and is stored twice: in
// eventElements, where a second bind adds to what is there, and in skinElement, where it replaces
// the earlier one.
SkinElement* DynamicDialog::bindSkin(DynamicControl& control, std::string_view templateName) {
  SkinForm* form = skinForm();
  if (form == nullptr || control.window == 0) return nullptr;
  SkinElement* element = form->getElement(control.window, templateName);
  element->setStringMember(control.id);
  addElement(element);
  control.eventElements.push_back(element);
  control.skinElement = element;
  return element;
}

// Registers a further part as bindSkin does but leaves control.skinElement alone, so the text and
// check mark still go to the main element. Null is accepted, so the result of a lookup can be
// passed straight in.
void DynamicDialog::registerPart(DynamicControl& control, SkinElement* part) {
  if (part == nullptr) return;
  part->setStringMember(control.id);
  addElement(part);
  control.eventElements.push_back(part);
}

// The template is the control's own skin if it names one, then its name for "skin", "menuImage"
// and "image", then the template of its type. Only after binding are justification, size and
// tooltip set, since all three need the element.
void DynamicDialog::skinControl(DynamicControl& control) {
  if (skinForm() == nullptr) return;
  std::string templateName = control.skin;
  if (templateName.empty()) {
    const std::string& type = control.type;
    if (type == "skin" || type == "menuImage") {
      templateName = control.name;
    } else if (type == "image") {
      SkinForm* form = skinForm();
      if (form->findObject(control.name, false) == nullptr) {
        // No such skin object: the picture comes from the web.
        if (!control.imageReader) control.imageReader = std::make_unique<DynamicDialogURLReader>(control);
        control.imageReader->request(pictureUrl(control.name));
        // Nothing is bound on this path, so the size and tooltip steps below are skipped; the
        // picture reaches the dialog later through the reader's onComplete.
        return;
      }
      templateName = control.name;
    } else {
      templateName = std::string(controlSkinTemplate(type));
      // Only a control without a skin of its own gets here; one that names a skin is bound even
      // when its type is unknown.
      if (templateName.empty()) {
        debugMessage("Unknown Dynamic Control type: " + type + ", unable to skin it.", true);
        return;
      }
    }
  }
  SkinElement* element = bindSkin(control, templateName);
  if (element == nullptr) return;
  if (isLinkType(control.type)) {
    // Both parts take the same justification, so the underline stays beneath the text. A skin may
    // lack either part.
    for (const char* part : {"text", "underline"}) {
      if (SkinElement* child = element->findChild(part, false)) child->setStaticValue(justificationOf(control));
    }
    sizeToText(control, element);
  } else {
    // The bound element decides here, not control.type, because control.skin can name a template
    // of another kind.
    const std::string kind = element->typeName();
    if (kind == "static") {
      element->setStaticValue(justificationOf(control));
      sizeToText(control, element);
    } else if (kind == "button") {
      sizeToText(control, element);
    }
  }
  element->setToolTip(control.tooltip);
}

// Height only grows, while width is filled in only when it resolves to less than 1. With a text of
// 40 by 12 and a minimum size of 6 by 4, a height of 10 becomes 16 and one of 20 stays; a width of
// 0 becomes 46, but a width of 30 stays although the text wants more.
void DynamicDialog::sizeToText(DynamicControl& control, SkinElement* element) {
  int textWidth = 0, textHeight = 0;
  element->textExtent(control.value, textWidth, textHeight);
  int minimumWidth = 0, minimumHeight = 0;
  element->minimumSize(minimumWidth, minimumHeight);
  const skin::Size reference = referenceOf(control);
  // Summed in 64 bits, so two large int values cannot overflow.
  const std::int64_t wanted = static_cast<std::int64_t>(textHeight) + minimumHeight;
  if (wanted > resolveSizeText(control.height, reference.height)) control.height = numberText(wanted);
  if (resolveSizeText(control.width, reference.width) < 1)
    control.width = numberText(static_cast<std::int64_t>(textWidth) + minimumWidth);
}

// Changes only what is displayed: control.value and the control's size stay as they were, so a
// caller that needs them to follow must update them itself.
void DynamicDialog::showText(DynamicControl& control, const std::string& text) {
  if (control.type == "editBox" || control.type == "upDownEditBox") {
    dialogWindows().setText(control.window, text);
    return;
  }
  // The window's text, which its skin object shows when it shows text at all.
  skin::Object* object = control.skinElement != nullptr ? control.skinElement->object() : nullptr;
  if (object == nullptr) return;
  const skin::ObjectKind kind = object->kind();
  // Kinds that show no text are passed over silently.
  if (skin::hasStaticText(kind) || skin::hasButtonText(kind) || skin::isCheckable(kind))
    object->setText(platform::toUtf8(text));
}

// The underline gets the same string as the text, so that both cover the same length. The link is
// not resized here.
void DynamicDialog::showLinkText(DynamicControl& control, const std::string& text) {
  if (control.skinElement == nullptr) return;
  for (const char* part : {"text", "underline"}) {
    if (SkinElement* child = control.skinElement->findChild(part, false)) child->setText(text);
  }
}

void DynamicDialog::setChecked(DynamicControl& control, bool checked) {
  // The check mark of the window, which a check or radio object of the skin shows.
  skin::Object* object = control.skinElement != nullptr ? control.skinElement->object() : nullptr;
  if (object != nullptr && skin::isCheckable(object->kind())) object->setChecked(checked);
  // Refreshed even when no checkable object was found.
  dialogWindows().refresh(control.window);
}

}  // namespace kestrane
