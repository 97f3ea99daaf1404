// A library opened while the program runs: the first name that loads is used, and a library or a
// function that is missing is an error that names it, never a crash.
#include <gtest/gtest.h>

#include <cmath>

#include "kestrane/platform/LoadedLibrary.h"

namespace kestrane::platform {
namespace {

TEST(LoadedLibrary, OpensTheFirstNameThatLoadsAndFindsItsFunctions) {
  LoadedLibrary maths({"libkestrane-no-such-library.so.9", "libm.so.6"});
  ASSERT_TRUE(maths.ok()) << maths.error();
  double (*cosine)(double) = nullptr;
  ASSERT_TRUE(maths.find(cosine, "cos"));
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);

  double (*missing)(double) = nullptr;
  EXPECT_FALSE(maths.find(missing, "kestrane_no_such_function"));
  EXPECT_EQ(missing, nullptr);
  EXPECT_NE(maths.error().find("kestrane_no_such_function"), std::string::npos) << maths.error();
}

TEST(LoadedLibrary, ALibraryThatIsNotThereIsAnErrorNamingIt) {
  LoadedLibrary none({"libkestrane-no-such-library.so.9"});
  EXPECT_FALSE(none.ok());
  EXPECT_NE(none.error().find("libkestrane-no-such-library.so.9"), std::string::npos) << none.error();
  int (*anything)() = nullptr;
  EXPECT_FALSE(none.find(anything, "main"));

  LoadedLibrary nothingNamed({});
  EXPECT_FALSE(nothingNamed.ok());
  EXPECT_FALSE(nothingNamed.error().empty());
}

}  // namespace
}  // namespace kestrane::platform
