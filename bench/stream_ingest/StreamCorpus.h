#pragma once
// A seeded corpus of game output as the server sends it after the switch to markup: text of the
// length of real game lines (about 55 characters on average), with stream switches, presets,
// bold, links, commands and prompts among it. The same seed gives the same lines.
#include <cstdint>
#include <string>
#include <vector>

namespace kestrane::bench {

inline std::vector<std::string> streamCorpus(std::size_t count, std::uint32_t seed = 12345) {
  static const char* const words[] = {"the",     "a",     "troll",   "swings", "at",      "you",    "and",
                                      "misses",  "north", "market",  "stall",  "lantern", "gleams", "river",
                                      "quietly", "guard", "watches", "from",   "bridge",  "coins",  "glitter",
                                      "wind",    "cold",  "stone",   "door",   "opens",   "slowly", "shadow"};
  constexpr std::size_t kWords = sizeof words / sizeof words[0];
  std::uint32_t state = seed;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  auto sentence = [&](std::size_t length) {
    std::string s;
    while (s.size() < length) {
      if (!s.empty()) s += ' ';
      s += words[next() % kWords];
    }
    s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s + ".";
  };
  std::vector<std::string> lines;
  lines.reserve(count);
  while (lines.size() < count) {
    const std::uint32_t kind = next() % 100;
    const std::size_t length = 30 + next() % 50;  // 30 to 79, about 55 on average
    if (kind < 60) {
      lines.push_back(sentence(length));
    } else if (kind < 70) {
      lines.push_back("You also see <a exist=\"" + std::to_string(next() % 90000) +
                      "\" noun=\"crate\">a wooden crate</a> " + sentence(length / 2));
    } else if (kind < 77) {
      lines.push_back("Obvious exits: <d cmd='go north'>north</d>, <d cmd='go east'>east</d>, <d>out</d>.");
    } else if (kind < 83) {
      lines.push_back("<preset id='speech'>You say</preset>, \"" + sentence(length / 2) + "\"");
    } else if (kind < 88) {
      lines.push_back("<pushBold/>A town guard<popBold/> " + sentence(length - 14));
    } else if (kind < 93) {
      lines.push_back("<pushStream id=\"thoughts\"/>Your mind hears Ilvara thinking, \"" + sentence(length / 2) +
                      "\"<popStream/>");
    } else if (kind < 96) {
      lines.push_back("<style id=\"roomName\"/>[Riverside Market, North End]<style id=\"\"/>");
    } else {
      lines.push_back("<prompt time=\"" + std::to_string(1700000000 + lines.size()) + "\">&gt;</prompt>");
    }
  }
  return lines;
}

}  // namespace kestrane::bench
