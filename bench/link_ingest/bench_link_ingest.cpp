// How many lines of game output per second the game link takes in: a seeded corpus of markup
// lines of the length of real game output (about 55 characters on average) with stream
// switches, presets, links, bold and prompts, fed in chunks through the received-data entry and
// the tag dispatch into a window that drops what it gets. Items per second are lines per
// second on one core. The goal is 2,000,000 lines a second, at the same cost per line for
// 1 KiB and 64 KiB chunks. Report only.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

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

std::string words(std::mt19937& random, int count) {
  static const char* const vocabulary[] = {"the",  "harbour", "grey",      "tide",  "boat",  "rope", "gull", "you",
                                           "see",  "a",       "weathered", "crate", "north", "and",  "of",   "market",
                                           "wind", "lantern", "quietly",   "salt",  "stone", "old",  "is",   "water"};
  std::string out;
  for (int i = 0; i < count; ++i) {
    if (i > 0) out += ' ';
    out += vocabulary[random() % (sizeof vocabulary / sizeof *vocabulary)];
  }
  return out;
}

// The corpus: one buffer of lines, each ending in CR LF as servers send them.
struct Corpus {
  std::string bytes;
  std::int64_t lines = 0;
};

const Corpus& corpus() {
  static const Corpus all = [] {
    Corpus c;
    std::mt19937 random(20240611);
    while (c.lines < 40000) {
      std::string line;
      switch (random() % 10) {
        case 0:
          line = "<prompt time=\"17000" + std::to_string(random() % 100000) + "\">&gt;</prompt>";
          break;
        case 1:
          line = "<pushStream id=\"thoughts\"/>" + words(random, 5) + "<popStream/>";
          break;
        case 2:
          line = "<preset id=\"speech\">You say</preset>, \"" + words(random, 4) + ".\"";
          break;
        case 3:
          line = "You also see <a exist=\"" + std::to_string(random() % 90000) + "\" noun=\"crate\">a crate</a>.";
          break;
        case 4:
          line = "<pushBold/>" + words(random, 3) + "<popBold/> " + words(random, 3) + ".";
          break;
        case 5:
          line = "<style id=\"roomName\"/>[" + words(random, 3) + "]";
          break;
        default:
          line = words(random, 7 + static_cast<int>(random() % 9)) + ".";
          break;
      }
      c.bytes += line + "\r\n";
      ++c.lines;
    }
    return c;
  }();
  return all;
}

void LinkIngest(benchmark::State& state) {
  static PushStream push;
  static PopStream pop;
  kestrane::StreamOutputInstallation installed(std::shared_ptr<kestrane::StreamOutput>(&output(), [](auto*) {}));
  ServerInterface& server = ServerInterface::instance();
  server.reset();
  server.setMarkupMode(true);
  const Corpus& c = corpus();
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
BENCHMARK(LinkIngest)->Arg(1024)->Arg(8192)->Arg(65536)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
