/*
 * Keeps which of two columns a list is sorted by and in which direction, and from that state
 * produces the ordered lines and the header arrows.
 */
#include "kestrane/dialogs/skinned/ColumnSort.h"

#include <algorithm>

#include "kestrane/dialogs/skinned/SkinnedPopup.h"

namespace kestrane {

void ColumnSort::click(bool first) {
  if (byFirst == first) {
    descending = !descending;
  } else {
    byFirst = first;
    descending = false;
  }
}

std::vector<std::string> ColumnSort::lines(const std::vector<std::pair<std::string, std::string>>& rows) const {
  std::vector<std::string> out;
  out.reserve(rows.size());
  // Whole lines sort, the sorting column first; a tie goes by the other column.
  for (const auto& [first, second] : rows) out.push_back(byFirst ? first + '\t' + second : second + '\t' + first);
  std::sort(out.begin(), out.end());
  // Sorting by the second column built the lines swapped, so they are turned back for display: the
  // row ("bow", "x") sorts as "x", tab, "bow" and leaves as "bow", tab, "x".
  if (!byFirst) {
    for (std::string& line : out) {
      const std::size_t tab = line.find('\t');
      line = line.substr(tab + 1) + '\t' + line.substr(0, tab);
    }
  }
  if (descending) std::reverse(out.begin(), out.end());
  return out;
}

void ColumnSort::showArrows(const SkinnedPopup& popup, std::string_view firstArrow,
                            std::string_view secondArrow) const {
  const char* arrow = descending ? "6" : "5";
  popup.setText(firstArrow, byFirst ? arrow : "");
  popup.setText(secondArrow, byFirst ? "" : arrow);
}

}  // namespace kestrane
