#pragma once
// The game link's corpus: seeded markup lines of the length of real game output (about 55
// characters on average) with prompts, stream switches, presets, links, bold and room styles,
// each ending in CR LF as servers send them. The same lines every run; the link's and the stream
// windows' benchmarks both read it.
#include <cstdint>
#include <random>
#include <string>

namespace kestrane::bench {

struct LinkCorpus {
  std::string bytes;
  std::int64_t lines = 0;
};

inline std::string corpusWords(std::mt19937& random, int count) {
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

inline const LinkCorpus& linkCorpus() {
  static const LinkCorpus all = [] {
    LinkCorpus c;
    std::mt19937 random(20240611);
    while (c.lines < 40000) {
      std::string line;
      switch (random() % 10) {
        case 0:
          line = "<prompt time=\"17000" + std::to_string(random() % 100000) + "\">&gt;</prompt>";
          break;
        case 1:
          line = "<pushStream id=\"thoughts\"/>" + corpusWords(random, 5) + "<popStream/>";
          break;
        case 2:
          line = "<preset id=\"speech\">You say</preset>, \"" + corpusWords(random, 4) + ".\"";
          break;
        case 3:
          line = "You also see <a exist=\"" + std::to_string(random() % 90000) + "\" noun=\"crate\">a crate</a>.";
          break;
        case 4:
          line = "<pushBold/>" + corpusWords(random, 3) + "<popBold/> " + corpusWords(random, 3) + ".";
          break;
        case 5:
          line = "<style id=\"roomName\"/>[" + corpusWords(random, 3) + "]";
          break;
        default:
          line = corpusWords(random, 7 + static_cast<int>(random() % 9)) + ".";
          break;
      }
      c.bytes += line + "\r\n";
      ++c.lines;
    }
    return c;
  }();
  return all;
}

}  // namespace kestrane::bench
