#pragma once
// The definition format of the server's dialogs: each child of a definition is one control, its
// tag the control's type, and each type requires some attributes (present, even empty). This
// table says which, the message a control without them is reported with, and the skin object each
// type is drawn with unless its "skin" attribute names another.
#include <string>
#include <string_view>
#include <vector>

namespace kestrane {

class TeskDomNode;

struct ControlTypeRule {
  std::string_view type;
  std::vector<std::string_view> required;  // in the order the missing ones are named
  std::string_view message;                // the opening of the missing-attribute line
};

// The rule of a control type; null for a tag that is no control type.
const ControlTypeRule* controlTypeRule(std::string_view type);

// Whether the element's start tag can be read for attributes (no report either way).
bool hasReadableAttributes(const TeskDomNode& element);

// The required attributes the element lacks, each followed by a blank ("value cmd "); empty
// when it has them all.
std::string missingAttributes(const ControlTypeRule& rule, const TeskDomNode& element);

// The skin object a control of that type is drawn with; empty for types with no template of
// their own ("skin", "image" and "menuImage" take the control's "name", "upDown" is skinned by its
// own creation).
std::string_view controlSkinTemplate(std::string_view type);

}  // namespace kestrane
