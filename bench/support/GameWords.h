#pragma once
// Words of typical game text and made-up names, for the benches that make game lines.
#include <random>
#include <string>

namespace kestrane::bench {

inline const char* const kGameWords[] = {
    "the",   "a",      "you",      "see",     "town",   "guard",   "arrives", "from",    "north",   "south",
    "east",  "west",   "gate",     "market",  "stall",  "wooden",  "crate",   "lamp",    "and",     "also",
    "says",  "asks",   "river",    "bridge",  "stone",  "path",    "leads",   "into",    "dark",    "forest",
    "quiet", "street", "merchant", "coins",   "pouch",  "sword",   "shield",  "leather", "armor",   "glances",
    "at",    "you,",   "nods.",    "smiles.", "waves.", "obvious", "exits:",  "door,",   "window.", "rain",
};

// A made-up name: consonant-vowel syllables, capitalized.
inline std::string makeName(std::mt19937& random, int syllables) {
  static const char consonants[] = "bdfgklmnprstvz";
  static const char vowels[] = "aeiou";
  std::string name;
  for (int i = 0; i < syllables; ++i) {
    name += consonants[random() % (sizeof(consonants) - 1)];
    name += vowels[random() % (sizeof(vowels) - 1)];
  }
  name[0] = static_cast<char>(name[0] - 'a' + 'A');
  return name;
}

}  // namespace kestrane::bench
