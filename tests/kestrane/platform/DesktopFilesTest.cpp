// Opening a file with the desktop's application: the path reaches the opener as one argument,
// byte for byte, whatever it holds, and nothing in it is run. A stand-in "xdg-open" first in PATH
// writes down the arguments it was given.
#include "kestrane/platform/DesktopFiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/kestrane/platform/StandInOpener.h"

namespace kestrane::platform {
namespace {

namespace fs = std::filesystem;

class DesktopFiles : public ::testing::Test {
 protected:
  DesktopFiles() { opener_.install(); }
  std::string opened() const { return opener_.opened(); }

 private:
  StandInOpener opener_{"kestrane-desktop", StandInOpener::Path::First};
};

TEST_F(DesktopFiles, ThePathIsOneArgumentAndNothingInItRuns) {
  const std::string marker = (fs::temp_directory_path() / ("kestrane-ran-" + std::to_string(::getpid()))).string();
  const std::string path = "/tmp/a walk; touch " + marker + " $(touch " + marker + ") \"`x`\".bvl";
  ASSERT_TRUE(openWithDesktop(path));
  EXPECT_EQ(opened(), path + "\nend\n");
  EXPECT_FALSE(fs::exists(marker));
}

TEST_F(DesktopFiles, ANameThatLooksLikeAnOptionStaysAFileAndUnusablePathsAreRefused) {
  ASSERT_TRUE(openWithDesktop("--help.bvl"));
  EXPECT_EQ(opened(), "./--help.bvl\nend\n");
  EXPECT_FALSE(openWithDesktop(""));
  EXPECT_FALSE(openWithDesktop(std::string("a\0b", 3)));
}

}  // namespace
}  // namespace kestrane::platform
