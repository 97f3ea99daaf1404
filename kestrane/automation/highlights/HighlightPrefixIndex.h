#pragma once
// The coarse filter behind the highlight matcher: keys are filed under their first up to five
// characters, each folded to its low five bits (so "a", "A" and "!" share a slot), and one pass
// over a text yields, for every position, the entries whose folded key prefix starts there. At
// most five steps per position, whatever the number of entries; the caller confirms each
// candidate in full. Entries are the caller's; the index only points at them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrane {

template <typename Entry>
class HighlightPrefixIndex {
 public:
  static constexpr std::size_t kSlots = 32;
  static constexpr std::size_t kDepth = 5;

  // Files the entry under the key's first kDepth characters; returns the bytes this call
  // allocated. An empty key stores nothing (but makes the root).
  std::size_t insert(std::string_view key, Entry* entry) {
    std::size_t bytes = 0;
    if (arrays_.empty()) {
      arrays_.emplace_back();
      starts_.assign(kStartWords, 0);
      bytes += sizeof(Array) + kStartWords * sizeof(std::uint64_t);
    }
    if (key.empty()) return bytes;
    noteStart(key);
    std::uint32_t array = 0;
    std::uint32_t node = 0;
    const std::size_t depth = key.size() < kDepth ? key.size() : kDepth;
    for (std::size_t i = 0; i < depth; ++i) {
      if (i > 0) {
        if (nodes_[node].children == 0) {
          arrays_.emplace_back();
          nodes_[node].children = static_cast<std::uint32_t>(arrays_.size());
          bytes += sizeof(Array);
        }
        array = nodes_[node].children - 1;
      }
      std::uint32_t& slot = arrays_[array][fold(key[i])];
      if (slot == 0) {
        nodes_.emplace_back();
        slot = static_cast<std::uint32_t>(nodes_.size());
        bytes += sizeof(Node);
      }
      node = slot - 1;
    }
    nodes_[node].entries.push_back(entry);
    return bytes + sizeof(Entry*);
  }

  // visit(position, entry) for every candidate: by position, then shorter keys first, then in
  // the order of insertion. The same entry may come at many positions.
  template <typename Visit>
  void forEachCandidate(std::string_view text, Visit&& visit) const {
    if (arrays_.empty()) return;
    const Array* root = &arrays_[0];
    const std::size_t n = text.size();
    // Held here, not read through this: a visit may write any memory as far as the compiler knows.
    const std::uint64_t* const starts = starts_.data();
    const std::uint32_t oneStarts = oneStarts_;
    const auto walkFrom = [&](std::size_t p) {
      const Array* array = root;
      for (std::size_t q = p; q < n; ++q) {
        const std::uint32_t slot = (*array)[fold(text[q])];
        if (slot == 0) break;
        const Node& node = nodes_[slot - 1];
        for (Entry* e : node.entries) visit(p, e);
        if (node.children == 0) break;
        array = &arrays_[node.children - 1];
      }
    };
    std::size_t p = 0;
    if (n >= 3) {
      // The folded characters at p, p + 1 and p + 2 as one index, rolled on a character a step:
      // a position with two characters after it costs one bit looked up.
      std::size_t three = fold(text[0]) * kSlots + fold(text[1]);
      for (; p + 2 < n; ++p) {
        three = (three * kSlots + fold(text[p + 2])) % kThreeStarts;
        if (startBit(starts, kTwoStarts + three)) walkFrom(p);
      }
    }
    for (; p < n; ++p) {
      if (mayStartAt(starts, oneStarts, text, p)) walkFrom(p);
    }
  }

  std::vector<std::pair<std::size_t, Entry*>> lookup(std::string_view text) const {
    std::vector<std::pair<std::size_t, Entry*>> found;
    forEachCandidate(text, [&](std::size_t p, Entry* e) { found.emplace_back(p, e); });
    return found;
  }

  // release(entry) once for every entry filed, then everything is freed.
  template <typename Release>
  void clear(Release&& release) {
    if (!arrays_.empty()) releaseArray(0, release);
    arrays_.clear();
    nodes_.clear();
    starts_.clear();
    oneStarts_ = 0;
  }

  bool empty() const { return arrays_.empty(); }

 private:
  struct Node {
    std::vector<Entry*> entries;  // the keys that end at this depth
    std::uint32_t children = 0;   // 1 + index of the child array; 0 while none
  };
  using Array = std::array<std::uint32_t, kSlots>;  // 1 + index of each slot's node; 0 when empty

  static std::size_t fold(char c) { return static_cast<unsigned char>(c) & (kSlots - 1); }

  // Which folded starts the keys have: a key of one character by that character, of two by both,
  // a longer one by its first three. Most positions of a line fit none and are passed over at the
  // cost of a bit looked up in a table that stays in the cache, with no walk down the tree. The
  // three-character bits also hold the shorter keys (every third, or second and third, character
  // after them), so that a position followed by two more asks that one bit alone.
  static constexpr std::size_t kTwoStarts = kSlots * kSlots;
  static constexpr std::size_t kThreeStarts = kTwoStarts * kSlots;
  static constexpr std::size_t kStartWords = (kTwoStarts + kThreeStarts) / 64;
  static bool startBit(const std::uint64_t* starts, std::size_t bit) { return (starts[bit / 64] >> (bit % 64)) & 1; }
  void noteStart(std::string_view key) {
    const std::size_t a = fold(key[0]);
    if (key.size() == 1) {
      oneStarts_ |= std::uint32_t{1} << a;
      setStartBits(kTwoStarts + a * kTwoStarts, kTwoStarts);
      return;
    }
    const std::size_t ab = a * kSlots + fold(key[1]);
    if (key.size() == 2) {
      setStartBits(ab, 1);
      setStartBits(kTwoStarts + ab * kSlots, kSlots);
      return;
    }
    setStartBits(kTwoStarts + ab * kSlots + fold(key[2]), 1);
  }
  void setStartBits(std::size_t first, std::size_t count) {
    for (std::size_t bit = first; bit < first + count; ++bit) starts_[bit / 64] |= std::uint64_t{1} << (bit % 64);
  }
  static bool mayStartAt(const std::uint64_t* starts, std::uint32_t oneStarts, std::string_view text, std::size_t p) {
    const std::size_t a = fold(text[p]);
    if ((oneStarts >> a) & 1) return true;
    if (p + 1 >= text.size()) return false;
    const std::size_t ab = a * kSlots + fold(text[p + 1]);
    if (startBit(starts, ab)) return true;
    return p + 2 < text.size() && startBit(starts, kTwoStarts + ab * kSlots + fold(text[p + 2]));
  }

  template <typename Release>
  void releaseArray(std::uint32_t array, Release& release) {
    for (std::uint32_t slot : arrays_[array]) {
      if (slot == 0) continue;
      for (Entry* e : nodes_[slot - 1].entries) release(e);
      if (nodes_[slot - 1].children != 0) releaseArray(nodes_[slot - 1].children - 1, release);
    }
  }

  // arrays_[0] is the root once anything was inserted.
  std::vector<Array> arrays_;
  std::vector<Node> nodes_;
  std::vector<std::uint64_t> starts_;  // the two- then the three-character starts, a bit each
  std::uint32_t oneStarts_ = 0;
};

}  // namespace kestrane
