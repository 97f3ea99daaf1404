/*
 * Finds named children in skin forms and measures where they lie. The lookups accept missing forms
 * and children, which give null, false or zero insets instead of a failure.
 */
#include "kestrane/link/windows/FrameSkin.h"

#include "kestrane/core/skinhost/SkinElement.h"
#include "kestrane/core/skinhost/SkinForm.h"

namespace kestrane {

SkinElement* reportedChild(SkinElement* form, std::string_view name) {
  if (form == nullptr) return nullptr;
  if (SkinElement* child = form->findChild(name, false)) return child;
  // The report comes with a stand-in; the frames do without.
  if (SkinForm* skin = skinForm()) skin->destroyElement(form->findChild(name, true));
  return nullptr;
}

bool rectInForm(const SkinElement* form, const SkinElement* child, EdgeRect& rect) {
  // On false, rect is left as the caller had it.
  if (form == nullptr || child == nullptr || !form->hasObject() || !child->hasObject()) return false;
  child->position(form, rect);
  return true;
}

FormInsets templateInsets(std::string_view formName, std::string_view childName) {
  FormInsets insets;
  SkinForm* skin = skinForm();
  if (skin == nullptr) return insets;
  SkinElement* form = skin->findObject(formName, false);
  SkinElement* child = form != nullptr ? form->findChild(childName, false) : nullptr;
  EdgeRect rect;
  if (!rectInForm(form, child, rect)) return insets;
  // Both sides together: a form 320 wide with a child 300 wide gives 20, and with childLeft 8 the
  // right side has the other 12.
  insets.width = form->width() - rect.width();
  insets.height = form->height() - rect.height();
  insets.childLeft = rect.left;
  insets.childTop = rect.top;
  insets.found = true;
  return insets;
}

}  // namespace kestrane
