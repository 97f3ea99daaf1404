#pragma once
// The bold pushes and pops and the style tags at the top level of a paragraph's markup, resolved
// in the markup as the paragraph's element walk resolves them: a push with no bold open opens a
// "b" where it stands, and what follows goes into it until the pops close it; a pop with none
// open is a mismatch; a style tag sets the current style; none of them stays in the markup.
#include <string>
#include <string_view>

namespace kestrane {

struct TopLevelMarkupTags {
  // Pushes not yet popped once the paragraph is through (carried to the next one).
  int boldDepth = 0;
  // Pops that found no bold open.
  int mismatchedPops = 0;
  // The id of the last style tag (unescaped), when there was one.
  bool styled = false;
  std::string style;
};

// Writes the resolved markup to out, starting with boldDepth pushes open. False when the markup
// holds these tags where the walk would take them otherwise (inside another element, with content,
// with a start tag read another way) or cannot be read: the element walk resolves it then.
bool resolveTopLevelMarkupTags(std::string_view markup, int boldDepth, std::string& out, TopLevelMarkupTags& found);

}  // namespace kestrane
