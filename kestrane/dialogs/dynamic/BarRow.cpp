#include "kestrane/dialogs/dynamic/BarRow.h"

#include <algorithm>

namespace kestrane {

std::vector<std::int64_t> barRowWidths(const std::vector<BarRowItem>& items, std::int64_t room, std::int64_t gap) {
  std::vector<std::int64_t> widths, spares;
  std::int64_t total = 0, spare = 0;
  for (const BarRowItem& item : items) {
    widths.push_back(item.width);
    spares.push_back(item.width > 0 ? item.width - std::clamp<std::int64_t>(item.least, 0, item.width) : 0);
    total += item.width;
    spare += spares.back();
  }
  if (!items.empty()) total += gap * static_cast<std::int64_t>(items.size() - 1);
  std::int64_t over = std::min(total - room, spare);
  // Shared out item by item, each its part of what is left to cut, so the parts add up exactly;
  // the products are taken wide, as the server's widths may be large.
  for (std::size_t i = 0; i < widths.size() && over > 0; ++i) {
    if (spares[i] == 0) continue;
    const auto part = (static_cast<__int128>(over) * spares[i] + spare - 1) / spare;
    const std::int64_t cut = std::min(spares[i], static_cast<std::int64_t>(part));
    widths[i] -= cut;
    over -= cut;
    spare -= spares[i];
  }
  // Still too long: the texts from the row's end give up what runs past it.
  std::int64_t past = -room;
  for (const std::int64_t width : widths) past += width;
  if (!items.empty()) past += gap * static_cast<std::int64_t>(items.size() - 1);
  for (std::size_t i = widths.size(); i-- > 0 && past > 0;) {
    if (!items[i].cut) continue;
    const std::int64_t cut = std::min(std::max<std::int64_t>(widths[i], 0), past);
    widths[i] -= cut;
    past -= cut;
  }
  return widths;
}

}  // namespace kestrane
