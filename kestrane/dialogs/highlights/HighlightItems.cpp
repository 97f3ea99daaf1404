/*
 * Reads an entry's attributes for display and puts a tab's list into the order of a sort button.
 * The sort takes one key from each entry and then writes the pointers back into the same vector,
 * so it creates and frees no entries and leaves their order in the XML tree as it was.
 */
#include "kestrane/dialogs/highlights/HighlightItems.h"

#include <algorithm>

#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/platform/TextCase.h"

namespace kestrane {

TeskDomNode* listItemAt(const HighlightItems& items, int position) {
  if (position < 1 || position > static_cast<int>(items.size())) return nullptr;
  return items[static_cast<std::size_t>(position - 1)];
}

std::string itemColor(const TeskDomNode& item) { return item.queryAttribute("color").value_or("#FFFFFF"); }

std::string itemBackground(const TeskDomNode& item) { return item.getAttribute("bgcolor"); }

bool itemFlag(const TeskDomNode& item, const char* attribute) { return item.getAttribute(attribute) == "y"; }

void sortHighlightItems(HighlightItems& items, HighlightSort order) {
  struct Keyed {
    std::string text;
    std::size_t length;
    TeskDomNode* item;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(items.size());
  // Reversed, so that a stable sort puts the later of two equal keys first.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    const std::string text = (*it)->getAttribute("text");
    switch (order) {
      case HighlightSort::Length:
        // Counts bytes, not characters.
        keyed.push_back({{}, text.size(), *it});
        break;
      case HighlightSort::Content:
        keyed.push_back({platform::toUpperBytes(text), 0, *it});
        break;
      case HighlightSort::Color:
        // Joined without a separator and with case kept: colour "#FF0000", no background and text
        // "orc" give "#FF0000orc".
        keyed.push_back({(*it)->getAttribute("color") + (*it)->getAttribute("bgcolor") + text, 0, *it});
        break;
    }
  }
  // "elf", "orc", "troll" are keyed in reverse, so by length they come out as orc, elf, troll.
  std::stable_sort(keyed.begin(), keyed.end(), [order](const Keyed& a, const Keyed& b) {
    return order == HighlightSort::Length ? a.length < b.length : a.text < b.text;
  });
  for (std::size_t i = 0; i < keyed.size(); ++i) items[i] = keyed[i].item;
}

}  // namespace kestrane
