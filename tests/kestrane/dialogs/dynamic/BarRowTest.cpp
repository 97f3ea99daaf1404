// The widths along a bar's one row: as given while the row fits, then the spare room of the items
// that show less than their width, shared out until the row fits, then texts cut from the end.
#include "kestrane/dialogs/dynamic/BarRow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

namespace kestrane::test {
namespace {

using Widths = std::vector<std::int64_t>;

TEST(BarRowTest, TheSpareRoomGoesInProportionUntilTheRowFits) {
  const struct {
    const char* what;
    std::vector<BarRowItem> items;
    std::int64_t room;
    Widths widths;
  } cases[] = {
      {"it fits", {{90, 67}, {160, 160}, {260, 145}}, 520, {90, 160, 260}},
      {"just fits", {{90, 67}, {160, 160}, {260, 145}}, 514, {90, 160, 260}},
      {"the demo's bar at 900 pixels", {{90, 67}, {160, 160}, {260, 145}}, 420, {74, 160, 182}},
      {"no spare but the last's", {{90, 90}, {160, 160}, {260, 145}}, 420, {90, 160, 166}},
      {"all the spare is not enough", {{90, 67}, {160, 160}, {260, 145}}, 300, {67, 160, 145}},
      // Then the texts nearest the end are cut to the room left, the last one first.
      {"the last text is cut", {{90, 67, true}, {160, 160}, {260, 145, true}}, 300, {67, 160, 69}},
      {"texts are cut from the end", {{90, 67, true}, {160, 160}, {260, 145, true}}, 200, {36, 160, 0}},
      {"what is no text runs off", {{90, 67, true}, {160, 160}}, 100, {0, 160}},
      {"nothing to give", {{100, 100}, {100, 100}}, 50, {100, 100}},
      {"a least wider than the item counts as its width", {{50, 80}, {100, 10}}, 100, {50, 48}},
      {"empty", {}, 10, {}},
      {"huge widths", {{4'000'000'000, 1}, {4'000'000'000, 1}}, 2'000'000'000, {999'999'999, 999'999'999}},
  };
  for (const auto& c : cases) {
    const Widths widths = barRowWidths(c.items, c.room, 2);
    EXPECT_EQ(widths, c.widths) << c.what;
  }
}

TEST(BarRowTest, ARowThatCanBeMadeToFitEndsExactlyAtItsEnd) {
  for (std::int64_t room = 300; room <= 520; room += 7) {
    const Widths widths = barRowWidths({{90, 67}, {160, 160}, {40, 12}, {260, 145}}, room, 2);
    const std::int64_t used = std::accumulate(widths.begin(), widths.end(), std::int64_t{0}) + 3 * 2;
    EXPECT_EQ(used, std::max<std::int64_t>(std::min<std::int64_t>(room, 556), 67 + 160 + 12 + 145 + 6)) << room;
  }
}

}  // namespace
}  // namespace kestrane::test
