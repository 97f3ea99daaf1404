// Handing a web address to the browser through xdg-open: the answer says whether a browser could
// be started at all, so that the player can be told when none can.
#include "kestrane/platform/WebPages.h"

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

// PATH holds only a folder of the test's own (and the shell's), with or without a stand-in
// xdg-open that writes down its argument.
class WebPages : public ::testing::Test {
 protected:
  WebPages() : folder_(fs::temp_directory_path() / ("kestrane-web-" + std::to_string(::getpid()))) {
    fs::create_directories(folder_ / "bin");
    const char* path = std::getenv("PATH");
    savedPath_ = path != nullptr ? path : "";
    ::setenv("PATH", (folder_ / "bin").c_str(), 1);
  }
  ~WebPages() override {
    ::setenv("PATH", savedPath_.c_str(), 1);
    fs::remove_all(folder_);
  }

  void installOpener() {
    const fs::path opener = folder_ / "bin" / "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" > \"" << record() << ".part\"\n/bin/mv \"" << record()
                          << ".part\" \"" << record() << "\"\n";
    fs::permissions(opener, fs::perms::owner_all);
  }
  std::string record() const { return (folder_ / "opened").string(); }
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

TEST_F(WebPages, WithoutXdgOpenNoBrowserCanBeStartedAndTheAnswerSaysSo) {
  XdgWebPages pages;
  EXPECT_FALSE(pages.open("http://127.0.0.1:9/tides.html"));
}

TEST_F(WebPages, WithXdgOpenTheAddressGoesToItAsOneArgument) {
  installOpener();
  XdgWebPages pages;
  ASSERT_TRUE(pages.open("https://a.example/x?y=1&z=$(id) \"q\""));
  EXPECT_EQ(opened(), "https://a.example/x?y=1&z=$(id) \"q\"\n");
  EXPECT_FALSE(pages.open("file:///etc/passwd"));
}

}  // namespace
}  // namespace kestrane::platform
