// Opening a file with the desktop's application: the path reaches the opener as one argument,
// byte for byte, whatever it holds, and nothing in it is run. A stand-in "xdg-open" first in PATH
// writes down the arguments it was given.
#include "kestrane/platform/DesktopFiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace kestrane::platform {
namespace {

namespace fs = std::filesystem;

class DesktopFiles : public ::testing::Test {
 protected:
  DesktopFiles() : folder_(fs::temp_directory_path() / ("kestrane-desktop-" + std::to_string(::getpid()))) {
    fs::create_directories(folder_);
    const fs::path opener = folder_ / "xdg-open";
    // One line per argument, then a line "end" once all are written.
    std::ofstream(opener) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << record()
                          << ".part\"\necho end >> \"" << record() << ".part\"\nmv \"" << record() << ".part\" \""
                          << record() << "\"\n";
    fs::permissions(opener, fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    savedPath_ = path != nullptr ? path : "";
    ::setenv("PATH", (folder_.string() + ":" + savedPath_).c_str(), 1);
  }
  ~DesktopFiles() override {
    ::setenv("PATH", savedPath_.c_str(), 1);
    fs::remove_all(folder_);
  }

  std::string record() const { return (folder_ / "opened").string(); }
  // What the opener wrote, once it has (it runs on its own); empty when it never did.
  std::string opened() const {
    for (int i = 0; i < 500 && !fs::exists(record()); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(record());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  fs::path folder_;
  std::string savedPath_;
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
