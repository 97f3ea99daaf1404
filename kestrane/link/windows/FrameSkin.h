#pragma once
// Lookups in a frame's skin form that the frames share.
#include <string_view>

#include "kestrane/core/ui/EdgeRect.h"

namespace kestrane {

class SkinElement;

// The named child of form; a missing one is reported (as the skin host reports) and gives null.
SkinElement* reportedChild(SkinElement* form, std::string_view name);

// child's rectangle inside form, or none when either has no object.
bool rectInForm(const SkinElement* form, const SkinElement* child, EdgeRect& rect);

// What a form of the skin's root adds around its child of that name: form size minus child
// size (0, 0 without them).
struct FormInsets {
  int width = 0;
  int height = 0;
  int childLeft = 0;
  int childTop = 0;
  bool found = false;
};
FormInsets templateInsets(std::string_view formName, std::string_view childName);

}  // namespace kestrane
