// How many game lines per second HighlightTable::apply marks up, with 1,000 and with 10,000
// entries (words and names, some sharing their first five characters; a few percent of the
// lines match one), on a seeded corpus of typical lines. The client's goals on one core: at
// least 1,000,000 lines a second with 1,000 entries and 300,000 with 10,000. And no line may
// cost more than linear time in its length: the last benchmarks grow the line with a one-letter
// entry that matches everywhere (per character costs should stay flat). Report only.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bench/support/GameWords.h"
#include "kestrane/automation/highlights/HighlightTable.h"

namespace {

using kestrane::HighlightEntry;
using kestrane::HighlightResult;
using kestrane::HighlightTable;
using kestrane::bench::kGameWords;
using kestrane::bench::makeName;

struct Corpus {
  HighlightTable table;
  std::vector<std::string> entries;
  std::vector<std::string> lines;
  std::size_t matching = 0;
};

// entryCount entries: half names, half words; every tenth shares its first five characters with
// the one before. lineCount lines of plain words and a few tags; about 3% carry an entry.
Corpus& corpus(int entryCount) {
  static std::map<int, std::unique_ptr<Corpus>> made;
  auto& slot = made[entryCount];
  if (slot) return *slot;
  slot = std::make_unique<Corpus>();
  Corpus& c = *slot;
  std::mt19937 random(20240611u + static_cast<unsigned>(entryCount));
  for (int i = 0; i < entryCount; ++i) {
    std::string text;
    if (i % 10 == 9 && c.entries.back().size() >= 5)
      text = c.entries.back().substr(0, 5) + makeName(random, 2).substr(1);
    else
      text = makeName(random, 3 + static_cast<int>(random() % 2));
    const bool name = i % 2 == 0;
    if (!name) text[0] = static_cast<char>(text[0] - 'A' + 'a');
    c.entries.push_back(text);
    std::optional<std::string> color;
    if (!name || i % 4 == 0) color = "#FFC000";
    c.table.add(text, color, std::nullopt, std::nullopt,
                name ? HighlightEntry::kNameEntry : HighlightEntry::kMatchPartial | HighlightEntry::kIgnoreCase);
  }
  for (int i = 0; i < 4000; ++i) {
    std::string line;
    if (i % 7 == 0) line += "<pushBold/>";
    const int words = 6 + static_cast<int>(random() % 14);
    for (int w = 0; w < words; ++w) {
      if (w > 0) line += ' ';
      if (w == 3 && i % 5 == 0)
        line += "<a exist=\"4711\" noun=\"crate\">crate</a>";
      else
        line += kGameWords[random() % std::size(kGameWords)];
    }
    if (random() % 100 < 3) {
      line += " " + c.entries[random() % c.entries.size()];
      ++c.matching;
    }
    if (i % 7 == 0) line += "<popBold/>";
    c.lines.push_back(line);
  }
  return c;
}

void applyGameLines(benchmark::State& state) {
  Corpus& c = corpus(static_cast<int>(state.range(0)));
  HighlightResult result;
  std::size_t i = 0, bytes = 0, marked = 0;
  for (auto _ : state) {
    const std::string& line = c.lines[i];
    c.table.apply(line, result);
    marked += result.flags != 0;
    bytes += line.size();
    if (++i == c.lines.size()) i = 0;
  }
  benchmark::DoNotOptimize(marked);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.counters["entries"] = static_cast<double>(state.range(0));
  state.counters["matching%"] = 100.0 * static_cast<double>(c.matching) / static_cast<double>(c.lines.size());
  state.SetLabel("items/s = lines per second");
}
BENCHMARK(applyGameLines)->Arg(1000)->Arg(10000);

// A coloured one-letter entry that may match inside words, on a bold line of that letter: every
// position is a match and a span. Time per character should not grow with the length. With
// entireLine, a second entry wraps the whole line once per match as well.
void oneLetterEverywhere(benchmark::State& state, bool entireLine) {
  HighlightTable table;
  table.add("a", std::string("#FF0000"), std::nullopt, std::nullopt, HighlightEntry::kMatchPartial);
  if (entireLine)
    table.add("a", std::string("#00FF00"), std::nullopt, std::nullopt,
              HighlightEntry::kMatchPartial | HighlightEntry::kEntireLine);
  const auto length = static_cast<std::size_t>(state.range(0));
  const std::string line = "<b>" + std::string(length, 'a') + "</b>";
  HighlightResult result;
  for (auto _ : state) {
    table.apply(line, result);
    benchmark::DoNotOptimize(result.markedUp.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * length));
  state.SetLabel("items/s = characters per second");
}

void oneLetterPartial(benchmark::State& state) { oneLetterEverywhere(state, false); }
BENCHMARK(oneLetterPartial)->Arg(100)->Arg(400)->Arg(1600);

void oneLetterPartialAndWholeLine(benchmark::State& state) { oneLetterEverywhere(state, true); }
BENCHMARK(oneLetterPartialAndWholeLine)->Arg(100)->Arg(400)->Arg(1600);

}  // namespace

BENCHMARK_MAIN();
