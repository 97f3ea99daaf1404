/*
 * Answers what a control type requires and which skin object draws it, from two fixed tables
 * searched by exact, case-sensitive type name. The rule that controlTypeRule finds is what
 * missingAttributes checks an element against, while hasReadableAttributes tests separately
 * whether the element's tag can be parsed. A type that a table lacks gives null or an empty name,
 * not an exception.
 */
#include "kestrane/dialogs/dynamic/DefinitionFormat.h"

#include <array>

#include "kestrane/core/xml/TeskDomNode.h"

namespace kestrane {
namespace {

// The table is built on first use and never changed, so the pointers controlTypeRule hands out
// stay valid after it returns. Types and messages are views of string literals; a view of a
// temporary string would dangle here.
const std::vector<ControlTypeRule>& rules() {
  static const std::vector<ControlTypeRule> table{
      {"cmdButton", {"id", "value", "cmd"}, "Bad DyanmicCmdButton data! Missing: "},
      {"closeButton", {"id", "value"}, "Bad DyanmicCloseButton data! Missing: "},
      {"hScrollBar", {"id", "value", "min", "max", "height", "width"}, "Bad DyanmicHScrollBar data! Missing: "},
      {"vScrollBar", {"id", "value", "min", "max", "height", "width"}, "Bad DyanmicVScrollBar data! Missing: "},
      {"upDown", {"id", "value", "min", "max", "width"}, "Bad DyanmicUpDown data! Missing: "},
      {"upDownEditBox", {"id", "value", "min", "max", "width"}, "Bad DyanmicUpDown data! Missing: "},
      {"sep", {}, ""},
      {"label", {"id", "value"}, "Bad DyanmicLabel data! Missing: "},
      {"link", {"id", "value", "cmd"}, "Bad DyanmicLink data! Missing: "},
      {"menuLink", {"id", "value", "exist"}, "Bad DyanmicMenuLink data! Missing: "},
      {"customMenuLink", {"id", "content_text", "content_value"}, "Bad DyanmicCustomMenuLink data! Missing: "},
      {"editBox", {"id", "value", "width"}, "Bad DyanmicEditBox data! Missing: "},
      {"dropDownBox",
       {"id", "value", "content_text", "content_value", "width"},
       "Bad DyanmicDropDownBox data! Missing: "},
      {"checkBox", {"id", "checked_value", "unchecked_value", "text", "width"}, "Bad DyanmicCheckBox data! Missing: "},
      {"radio", {"id", "value", "text", "cmd", "group", "width"}, "Bad DyanmicRadio data! Missing: "},
      {"streamBox", {"id", "height", "width"}, "Bad DyanmicStream data! Missing: "},
      {"image", {"id", "name", "height", "width"}, "Bad DyanmicImage data! Missing: "},
      {"menuImage", {"id", "name", "exist", "height", "width"}, "Bad DynamicMenuImage data! Missing: "},
      {"skin", {"id", "name", "controls", "height", "width"}, "Bad DyanmicSkin data! Missing: "},
      {"progressBar", {"id", "value", "height", "width"}, "Bad DyanmicProgressBar data! Missing: "},
      {"cell", {"id", "controls", "height", "width"}, "Bad DyanmicCell data! Missing: "},
      {"timer", {"id", "value", "width"}, "Bad DyanmicTimer data! Missing: "},
      {"map", {"id", "mapId"}, "Bad DyanmicMap data! Missing: "},
  };
  return table;
}

}  // namespace

const ControlTypeRule* controlTypeRule(std::string_view type) {
  for (const ControlTypeRule& rule : rules()) {
    if (rule.type == type) return &rule;
  }
  return nullptr;
}

bool hasReadableAttributes(const TeskDomNode& element) {
  std::size_t start = 0, length = 0;
  try {
    // Looking for "id" serves only to have the tag parsed: the result and both positions are
    // dropped. Only AttributeSyntaxError counts as unreadable; another exception would pass
    // through to the caller.
    element.findAttribute("id", start, length);
  } catch (const AttributeSyntaxError&) {
    return false;
  }
  return true;
}

std::string missingAttributes(const ControlTypeRule& rule, const TeskDomNode& element) {
  std::string missing;
  for (std::string_view name : rule.required) {
    // Presence is what counts, not content. An editBox element holding just "value" gives "id
    // width ", in the rule's order rather than the element's.
    if (!element.queryAttribute(name)) {
      missing += name;
      missing += ' ';
    }
  }
  return missing;
}

std::string_view controlSkinTemplate(std::string_view type) {
  // The size is written out, so a fourteenth entry does not compile until it is raised. The views
  // refer to literals, so the returned name outlives the call.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 13> kTemplates{{
      {"cmdButton", "Button"},
      {"closeButton", "Button"},
      {"link", "Link"},
      {"menuLink", "Link"},
      {"customMenuLink", "Link"},
      {"label", "Label"},
      {"sep", "Label"},
      {"radio", "Radio"},
      {"checkBox", "Check"},
      {"vScrollBar", "VScrollBar"},
      {"hScrollBar", "HScrollBar"},
      {"cell", "Transparent"},
      {"upDown", "UpDown"},
  }};
  for (const auto& [t, name] : kTemplates) {
    if (t == type) return name;
  }
  return {};
}

}  // namespace kestrane
