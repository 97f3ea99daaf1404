#pragma once
// The widths along a bar's one row (the status bar, a quick bar). While the row fits, each control
// has the width the server gave it. Once it does not, the controls wider than what they show (a
// label's text in a wide label) give up that spare room, each in proportion to its spare, until
// the row fits or none is left; then the texts nearest the row's end are cut to the room left
// (they show their start and "…"), and only what cannot be cut runs off the row's end.
#include <cstdint>
#include <vector>

namespace kestrane {

struct BarRowItem {
  std::int64_t width = 0;  // as the server gave it
  std::int64_t least = 0;  // what it needs to show all it shows (at most width)
  bool cut = false;        // a text, which may be narrowed past least: it then ends in "…"
};

// The width of each item, in order, with `gap` between neighbours, for a row `room` wide.
std::vector<std::int64_t> barRowWidths(const std::vector<BarRowItem>& items, std::int64_t room, std::int64_t gap);

}  // namespace kestrane
