// How many typical server lines per second the node model parses: lines of 40 to 200 bytes
// with a few tags each, each parsed into a fresh root and freed, as the game link does.
// The client's goal is above 1,000,000 lines a second on one core. Report only.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "kestrane/core/xml/TeskDomNode.h"

namespace {

const std::vector<std::string>& lines() {
  static const std::vector<std::string> all = {
      "<prompt time=\"1700000123\">&gt;</prompt>",
      "<pushBold/>A <a exist=\"41235\" noun=\"guard\">town guard</a> arrives from the north.<popBold/>",
      "<roundTime value='1700000130'/><castTime value='1700000128'/>",
      "<pushStream id=\"thoughts\"/>Your mind hears Ilvara thinking, \"Meet at the gate.\"<popStream/>",
      "<style id=\"roomName\"/>[Riverside Market, North End]<style id=\"\"/>",
      "<d cmd='go bridge'>bridge</d>, <d cmd='go gate'>gate</d> and <d cmd='go square'>square</d>.",
      "<indicator id=\"IconSTANDING\" visible=\"y\"/><indicator id=\"IconKNEELING\" visible=\"n\"/>",
      "You also see <a exist=\"77\" noun=\"crate\">a wooden crate</a> and <a exist=\"78\" noun=\"lamp\">a lamp</a>.",
      "<preset id='speech'>You say</preset>, \"Good evening &amp; well met.\"",
      "<left exist=\"9913\" noun=\"sword\">broadsword</left><right>Empty</right>",
  };
  return all;
}

void parseServerLines(benchmark::State& state) {
  const auto& all = lines();
  std::size_t bytes = 0;
  std::size_t i = 0;
  for (auto _ : state) {
    const std::string& line = all[i];
    kestrane::TeskDomNode root;
    std::string errors = root.parse(line);
    benchmark::DoNotOptimize(errors);
    benchmark::DoNotOptimize(root.firstChild());
    bytes += line.size();
    if (++i == all.size()) i = 0;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.SetLabel("items/s = server lines per second");
}
BENCHMARK(parseServerLines);

void parseAndReadAttributes(benchmark::State& state) {
  const auto& all = lines();
  std::size_t i = 0;
  for (auto _ : state) {
    kestrane::TeskDomNode root;
    root.parse(all[i]);
    for (auto* c = root.firstChild(); c != nullptr; c = c->nextSibling()) {
      if (c->isElement()) benchmark::DoNotOptimize(c->getAttribute("exist"));
    }
    if (++i == all.size()) i = 0;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(parseAndReadAttributes);

}  // namespace

BENCHMARK_MAIN();
