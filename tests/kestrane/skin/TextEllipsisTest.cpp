#include "kestrane/skin/TextEllipsis.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace kestrane::skin {
namespace {

// The search for where a line is cut: the most characters that fit with "…", asking about as few
// lengths as a binary search does.
TEST(TextEllipsis, TheMostCharactersThatFitWithTheEllipsisAreKept) {
  struct Case {
    std::size_t count;
    std::size_t fitting;  // fits(n) holds up to this n
    std::size_t kept;
  };
  for (const Case c : {Case{0, 0, 0}, Case{6, 0, 0}, Case{6, 1, 1}, Case{6, 5, 5}, Case{6, 6, 6}, Case{6, 9, 6},
                       Case{1000, 317, 317}}) {
    int asked = 0;
    const std::size_t kept = charactersBeforeEllipsis(c.count, [&](std::size_t n) {
      ++asked;
      EXPECT_LE(n, c.count);
      return n <= c.fitting;
    });
    EXPECT_EQ(kept, c.kept) << c.count << " characters, " << c.fitting << " fit";
    EXPECT_LE(asked, 11) << c.count << " characters";
  }
}

}  // namespace
}  // namespace kestrane::skin
