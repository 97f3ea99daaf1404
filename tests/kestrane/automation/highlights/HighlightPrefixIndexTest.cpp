#include <gtest/gtest.h>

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
