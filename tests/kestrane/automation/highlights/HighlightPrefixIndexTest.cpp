#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "kestrane/automation/highlights/HighlightPrefixIndex.h"

namespace kestrane {
namespace {

using Index = HighlightPrefixIndex<const std::string>;
using Found = std::vector<std::pair<std::size_t, std::string>>;

Found lookup(const Index& index, std::string_view text) {
  Found found;
  for (const auto& [position, entry] : index.lookup(text)) found.emplace_back(position, *entry);
  return found;
}

TEST(HighlightPrefixIndexTest, KeysAreFoundWhereverTheirFoldedPrefixStarts) {
  const std::string sword = "sword", a = "a", swordfish = "swordfish", sw = "sw";
  Index index;
  index.insert(sword, &sword);
  index.insert(a, &a);
  index.insert(swordfish, &swordfish);
  index.insert(sw, &sw);
  // Capitals fold onto the same slots; a key longer than five characters is filed at the fifth
  // level and proposed wherever its first five match; by position, then shorter keys first.
  EXPECT_EQ(lookup(index, "SWORDs!sw"),
            (Found{{0, "sw"}, {0, "sword"}, {0, "swordfish"}, {6, "a"}, {7, "sw"}}));  // '!' & 31 == 'a' & 31
  EXPECT_EQ(lookup(index, "AaA"), (Found{{0, "a"}, {1, "a"}, {2, "a"}}));
  EXPECT_TRUE(lookup(index, "").empty());
  EXPECT_TRUE(lookup(Index(), "sword").empty());
}

TEST(HighlightPrefixIndexTest, EveryPositionWhereAKeysFoldedPrefixStartsIsProposedWhateverItsLength) {
  // Keys of every length up to past the tree's depth, some sharing starts, looked for at the
  // start, inside and at the very end of texts, in other cases and through other characters that
  // fold alike; the index must propose exactly what a walk of every key at every position finds.
  const std::vector<std::string> keys = {"q", "ke", "Ra", "ken", "bob", "keno", "rabbi", "rabbit", "kenobi", "x?z"};
  const std::vector<std::string> texts = {
      "",    "q",   "k",    "ke", "ken",    "KEN",       "rab",        "kenobi", "a rabbit", "the kenobi rabbit",
      "xyz", "X_Z", "xxz?", "bo", "no bob", "KeNo Q ra", "zzzzzzzzke", "raBBi",  "kegs raw",
  };
  Index index;
  for (const auto& k : keys) index.insert(k, &k);
  const auto fold = [](char c) { return static_cast<unsigned char>(c) & 31; };
  for (const std::string& text : texts) {
    Found expected;
    for (std::size_t p = 0; p < text.size(); ++p) {
      // Shorter filed prefixes first, then the order of insertion.
      for (std::size_t depth = 1; depth <= Index::kDepth; ++depth) {
        for (const std::string& k : keys) {
          if (std::min(k.size(), Index::kDepth) != depth || p + depth > text.size()) continue;
          bool same = true;
          for (std::size_t i = 0; i < depth; ++i) same = same && fold(text[p + i]) == fold(k[i]);
          if (same) expected.emplace_back(p, k);
        }
      }
    }
    EXPECT_EQ(lookup(index, text), expected) << "in \"" << text << "\"";
  }
}

TEST(HighlightPrefixIndexTest, EqualKeysKeepTheirOrderAndAnEmptyKeyStoresNothing) {
  const std::string first = "bob", second = "BOB", empty;
  Index index;
  EXPECT_GT(index.insert(empty, &empty), 0u);  // the root, nothing else
  EXPECT_EQ(index.insert(empty, &empty), 0u);
  index.insert(first, &first);
  const std::size_t again = index.insert(second, &second);
  EXPECT_EQ(again, sizeof(const std::string*));  // the path exists: only the entry is added
  EXPECT_EQ(lookup(index, "bob"), (Found{{0, "bob"}, {0, "BOB"}}));
}

TEST(HighlightPrefixIndexTest, ClearReleasesEveryEntryOnceIncludingTheLastSlot) {
  const std::string keys[] = {"?x", "_y", "abcdefg", "abcdeh", "z", "z"};
  Index index;
  for (const auto& k : keys) index.insert(k, &k);
  std::vector<const std::string*> released;
  index.clear([&](const std::string* e) { released.push_back(e); });
  EXPECT_EQ(released.size(), std::size(keys));
  for (const auto& k : keys) EXPECT_EQ(std::count(released.begin(), released.end(), &k), 1) << k;
  EXPECT_TRUE(index.empty());
  EXPECT_TRUE(lookup(index, "?x").empty());
}

}  // namespace
}  // namespace kestrane
