#pragma once
// One entry of the highlight strings, names or ignores as the highlights dialog reads it: an "h"
// element of a working copy with its text, colours, flags and sound. Lists hold the entries in the
// order shown and address them 1-based, 0 standing for "none selected".
#include <string>
#include <vector>

namespace kestrane {

class TeskDomNode;

using HighlightItems = std::vector<TeskDomNode*>;

// The entry at a 1-based position; null for 0 or past the end.
TeskDomNode* listItemAt(const HighlightItems& items, int position);

// The text colour; an entry without one is white.
std::string itemColor(const TeskDomNode& item);
// The background colour; empty (none) when the entry has none.
std::string itemBackground(const TeskDomNode& item);
// An attribute that holds "y" exactly.
bool itemFlag(const TeskDomNode& item, const char* attribute);

// The orders of the sort buttons. Each takes the smallest key first and, among equal keys, the
// entry that stood later first (the list is picked from repeatedly, a later entry with an equal
// key replacing the choice). Length: the text's length; Content: the text without regard to
// case; Color: colour, background and text joined.
enum class HighlightSort { Length, Content, Color };
void sortHighlightItems(HighlightItems& items, HighlightSort order);

}  // namespace kestrane
