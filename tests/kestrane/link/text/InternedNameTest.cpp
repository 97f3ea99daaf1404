#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kestrane/link/text/Paragraph.h"

namespace kestrane {
namespace {

// A name gets one index however it is asked for, and a name that differs from the one asked just
// before in any byte, or in its length, gets another: the names of every length around the sizes
// the last name is compared in, each against its copy and its neighbours.
TEST(InternedNameTest, SameNameSameIndexAnyOtherByteAnother) {
  for (std::size_t length = 0; length <= 40; ++length) {
    std::string name;
    for (std::size_t i = 0; i < length; ++i) name += static_cast<char>('a' + (i * 7 + length) % 26);
    const std::uint16_t index = internName(name);
    EXPECT_EQ(internedName(index), name);
    EXPECT_EQ(internName(std::string(name)), index) << name;
    for (std::size_t at = 0; at < length; ++at) {
      std::string other = name;
      other[at] = '#';
      EXPECT_NE(internName(other), index) << other;
      EXPECT_EQ(internName(name), index) << name;
    }
    EXPECT_NE(internName(name + "#"), index);
    EXPECT_EQ(internName(name), index);
    if (length > 0) {
      EXPECT_NE(internName(name.substr(0, length - 1)), index);
    }
  }
}

}  // namespace
}  // namespace kestrane
