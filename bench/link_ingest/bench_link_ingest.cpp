// How many lines of game output per second the game link takes in: a seeded corpus of markup
// lines of the length of real game output (about 55 characters on average) with stream
// switches, presets, links, bold and prompts, fed in chunks through the received-data entry and
// the tag dispatch into a window that drops what it gets. Items per second are lines per
// second on one core. The goal is 2,000,000 lines a second, at the same cost per line for
// 1 KiB and 64 KiB chunks. Report only.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/link_ingest/LinkCorpus.h"
#include "kestrane/core/servertags/ServerCommandHandler.h"
#include "kestrane/core/xml/TeskDomNode.h"
#include "kestrane/link/server/ServerInterface.h"
#include "kestrane/link/server/StreamOutput.h"

namespace {

using kestrane::ServerInterface;
using kestrane::TeskDomNode;

// A window that drops every paragraph (the cost of showing it is the windows' own).
class NullOutput : public kestrane::StreamOutput {
 public:
  std::string currentWindowKey() const override { return window; }
  void appendParagraph(std::unique_ptr<TeskDomNode> paragraph, bool) override { benchmark::DoNotOptimize(paragraph); }
  void appendTextToWindow(std::string_view, std::string_view, bool) override {}
  void flushDeferredText() override {}
  std::string window = "smain";
};

NullOutput& output() {
  static NullOutput* const out = new NullOutput();
  return *out;
}

// Stand-ins of the stream tags with the work the real ones do for the link: flush, switch.
class PushStream : public kestrane::ServerCommandHandler {
 public:
  PushStream() : ServerCommandHandler("pushStream") {}
  TeskDomNode* handle(TeskDomNode* element, TeskDomNode*) override {
    ServerInterface::instance().flushParagraph();
    output().window = "s" + element->getAttribute("id");
    return nullptr;
  }
};
class PopStream : public kestrane::ServerCommandHandler {
 public:
  PopStream() : ServerCommandHandler("popStream") {}
  TeskDomNode* handle(TeskDomNode*, TeskDomNode*) override {
    ServerInterface::instance().flushParagraph();
    output().window = "smain";
    return nullptr;
  }
};

void linkIngest(benchmark::State& state) {
  static PushStream push;
  static PopStream pop;
  kestrane::StreamOutputInstallation installed(std::shared_ptr<kestrane::StreamOutput>(&output(), [](auto*) {}));
  ServerInterface& server = ServerInterface::instance();
  server.reset();
  server.setMarkupMode(true);
  const kestrane::bench::LinkCorpus& c = kestrane::bench::linkCorpus();
  const std::size_t chunk = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    for (std::size_t at = 0; at < c.bytes.size(); at += chunk) {
      const std::size_t size = std::min(chunk, c.bytes.size() - at);
      server.dataReceived(c.bytes.data() + at, size);
    }
  }
  server.reset();
  state.SetItemsProcessed(state.iterations() * c.lines);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(c.bytes.size()));
  state.SetLabel("items/s = lines per second; mean line " +
                 std::to_string(c.bytes.size() / static_cast<std::size_t>(c.lines) - 2) + " bytes");
}
BENCHMARK(linkIngest)->Arg(1024)->Arg(8192)->Arg(65536)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
