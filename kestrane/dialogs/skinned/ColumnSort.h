#pragma once
// The order of a two-column list of a skinned dialog (macros, variables, scripts): sorted by one
// column, up or down, chosen by clicking the columns' headings, with an arrow beside the heading
// that sorts.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrane {

class SkinnedPopup;

struct ColumnSort {
  bool byFirst = true;
  bool descending = false;

  // A click on a heading: the sorting column turns its order round, the other sorts upward.
  void click(bool first);
  // The rows as list lines (first column, tab, second column), in this order.
  std::vector<std::string> lines(const std::vector<std::pair<std::string, std::string>>& rows) const;
  // The arrow ("5" up, "6" down in the skin's symbol font) on the sorting column's marker object,
  // none on the other's.
  void showArrows(const SkinnedPopup& popup, std::string_view firstArrow, std::string_view secondArrow) const;
};

}  // namespace kestrane
