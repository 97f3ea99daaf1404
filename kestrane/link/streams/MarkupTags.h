#pragma once
// The tags a window treats apart in a paragraph's markup, known here alone: the bold pushes and
// pops and the style tags, which it resolves where they stand at the top level, and components'
// definitions and pictures, which it takes out of the paragraph's element wherever they stand.
// Every other tag stays in the markup as it came (the text reads links, commands, bold and presets
// from it). The quick road reads the markup for them (resolveMarkupTags); the element's walk asks
// each element (markupTagOf).
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrane {

class TeskDomNode;

enum class MarkupTag : std::uint8_t { Other, PushBold, PopBold, Style, ComponentDefinition, Picture };

MarkupTag markupTag(std::string_view name);
// The tag of an element (Other for text).
MarkupTag markupTagOf(const TeskDomNode& node);

struct ResolvedMarkupTags {
  // Pushes not yet popped once the paragraph is through (carried to the next one).
  int boldDepth = 0;
  // Pops that found no bold open.
  int mismatchedPops = 0;
  // The id of the last style tag (unescaped), when there was one.
  bool styled = false;
  std::string style;
};

// Whether a start tag of the markup is of that tag.
bool holdsMarkupTag(std::string_view markup, MarkupTag tag);

// The bold pushes and pops and the style tags at the top level of a paragraph's markup, resolved
// in the markup as the walk of the paragraph's element resolves them: a push with no bold open
// opens a "b" where it stands, and what follows goes into it until the pops close it; a pop with
// none open is a mismatch; a style tag sets the current style; none of them stays in the markup.
// Writes the resolved markup to out, starting with boldDepth pushes open. False where the element
// is needed: these tags where the walk would take them otherwise (inside another element, with
// content, with a start tag read another way), a component's definition or a picture anywhere, or
// markup that cannot be read. Where text is given, what lies between the tags is added to it as it
// stands (entities are not read): the text of markup without entities, found on the same pass
// (what text holds after false means nothing).
bool resolveMarkupTags(std::string_view markup, int boldDepth, std::string& out, ResolvedMarkupTags& found,
                       std::string* text = nullptr);

}  // namespace kestrane
