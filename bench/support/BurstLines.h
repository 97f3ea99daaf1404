#pragma once
// The burst of game lines and the player's 1,000 highlights that the burst benches send, the same
// every run: to the real program, headless through its line pipeline, and to TinTin++.
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bench/support/GameWords.h"

namespace kestrane::bench {

constexpr int kBurstHighlights = 1000;
constexpr int kBurstStreamWindows = 100;
// The spread burst's lines go to one stream window after another, this many to each.
constexpr int kBurstSpreadBlock = 10;
constexpr const char* kBurstMarker = "BURST-END 4711";

struct BurstHighlight {
  std::string text;
  bool name = false;
};

// Half names (whole words, case kept), half words (inside words too, any case); every tenth
// shares its first five characters with the one before, as players' lists do.
inline std::vector<BurstHighlight> burstHighlights() {
  std::mt19937 random(20240611u + kBurstHighlights);
  std::vector<BurstHighlight> made;
  for (int i = 0; i < kBurstHighlights; ++i) {
    std::string text;
    if (i % 10 == 9 && made.back().text.size() >= 5)
      text = made.back().text.substr(0, 5) + makeName(random, 2).substr(1);
    else
      text = makeName(random, 3 + static_cast<int>(random() % 2));
    const bool name = i % 2 == 0;
    if (!name) text[0] = static_cast<char>(text[0] - 'A' + 'a');
    made.push_back({text, name});
  }
  return made;
}

// The burst: lines of plain words of about 55 characters, every seventh bold, every fifth with an
// object link, about 3% naming a highlight; then the marker line and the title. Spread, the same
// lines go in blocks of kBurstSpreadBlock to the kBurstStreamWindows stream windows in turn, and
// the marker to the story. A shorter burst's lines are the first lines of a longer one.
inline std::string burstLines(int count, const std::vector<BurstHighlight>& named, bool spread) {
  std::mt19937 random(4711u);
  std::string lines;
  lines.reserve(static_cast<std::size_t>(count) * 70);
  for (int i = 0; i < count; ++i) {
    if (spread && i % kBurstSpreadBlock == 0) {
      if (i > 0) lines += "<popStream/>";
      lines += "<pushStream id=\"w" + std::to_string(i / kBurstSpreadBlock % kBurstStreamWindows) + "\"/>";
    }
    std::string line;
    std::size_t shown = 0;
    const std::size_t length = 50 + random() % 11;
    if (random() % 100 < 3) {
      const std::string& text = named[random() % named.size()].text;
      line += text;
      shown += text.size();
    }
    for (int w = 0; shown < length; ++w) {
      const char* word = kGameWords[random() % std::size(kGameWords)];
      if (shown > 0) {
        line += ' ';
        ++shown;
      }
      if (w == 3 && i % 5 == 0)
        line += std::string("<a exist=\"4711\" noun=\"") + word + "\">" + word + "</a>";
      else
        line += word;
      shown += std::string_view(word).size();
    }
    if (i % 7 == 0) line = "<pushBold/>" + line + "<popBold/>";
    lines += line + "\r\n";
  }
  if (spread && count > 0) lines += "<popStream/>";
  return lines + kBurstMarker + "\r\n<app char=\"Bench\" title=\"Burst Done\"/>\r\n";
}

// The player's settings file with the highlights, as the highlights dialog stores them.
inline std::string burstSettingsFile(const std::vector<BurstHighlight>& named) {
  std::string strings;
  std::string names;
  for (const BurstHighlight& h : named) {
    if (h.name)
      names += "<h text=\"" + h.text + "\" color=\"#FFC000\" bgcolor=\"\"/>";
    else
      strings += "<h text=\"" + h.text + "\" color=\"#FFC000\" bgcolor=\"\" case=\"y\" word=\"y\"/>";
  }
  return "<settings><strings>" + strings + "</strings><names>" + names + "</names></settings>";
}

}  // namespace kestrane::bench
