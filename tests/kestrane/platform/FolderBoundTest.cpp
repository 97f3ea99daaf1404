/*
 * Runs names through staysInsideFolder twice, with and without its second argument, which also
 * refuses parts that begin with a dot.
 */
#include <gtest/gtest.h>

#include <string>

#include "kestrane/platform/FolderBound.h"

namespace kestrane::platform {
namespace {

TEST(FolderBound, OnlyNamesBelowTheFolderAreTaken) {
  struct Case {
    std::string name;
    bool inside;
    bool insideWithoutHidden;
  };
  // A ".." part is refused even where the path would not leave the folder, as in "a/..", while
  // "..x" is an ordinary name. The explicit length of 7 keeps what follows the zero byte.
  const Case cases[] = {
      {"GS", true, true},
      {"story.txt", true, true},
      {"games/GS", true, true},
      {"a//b", true, true},
      {"a/./b", true, false},
      {"..x", true, false},
      {".bashrc", true, false},
      {"config/autostart/.x", true, false},
      {"", false, false},
      {"/any/folder/x.txt", false, false},
      {"/", false, false},
      {"..", false, false},
      {"../x", false, false},
      {"a/../../x", false, false},
      {"a/..", false, false},
      {"../../../../../../../some/folder", false, false},
      {std::string("a\0/../x", 7), false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(staysInsideFolder(c.name), c.inside) << c.name;
    EXPECT_EQ(staysInsideFolder(c.name, true), c.insideWithoutHidden) << c.name;
  }
}

}  // namespace
}  // namespace kestrane::platform
