/*
 * Writes files with writeFileAtomically in a new folder for each test, then checks the result and
 * what is left on disk. A failed write has to name the step it stopped at with its errno. names()
 * lists the whole folder, so a temporary file left behind shows up as one name too many.
 */
#include "kestrane/platform/AtomicFile.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kestrane::platform {
namespace {

namespace fs = std::filesystem;
using Step = AtomicWriteResult::Step;

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "atomic-file-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    // The owner's rights come back first, since a folder without them cannot be emptied. Errors go
    // into ec, so cleaning up does not throw.
    fs::permissions(dir, fs::perms::owner_all, ec);
    fs::remove_all(dir, ec);
  }
  static std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir)) found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
  }

  fs::path dir;
};

TEST_F(AtomicFileTest, WritesAndReplacesWholeFilesLeavingNoTemporaryFile) {
  const std::string path = (dir / "a.xml").string();
  // The length is given because of the zero byte: 5 + 1 + 5 = 11, where a C string would end after
  // "first".
  EXPECT_TRUE(writeFileAtomically(path, std::string("first\0bytes", 11)).ok());
  EXPECT_EQ(read(path), std::string("first\0bytes", 11));
  EXPECT_TRUE(writeFileAtomically(path, "").ok());
  EXPECT_EQ(read(path), "");
  EXPECT_EQ(names(), (std::vector<std::string>{"a.xml"}));
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // Looks at the owner's read and write bits alone; the others may vary with the umask.
  EXPECT_EQ(info.st_mode & 0600, 0600);
}

TEST_F(AtomicFileTest, AFailedWriteSaysWhichStepAndKeepsTheOldFile) {
  const std::string path = (dir / "a.xml").string();
  ASSERT_TRUE(writeFileAtomically(path, "old").ok());

  fs::create_directory(path + ".tmp");  // the temporary file cannot be made
  auto result = writeFileAtomically(path, "new");
  EXPECT_EQ(result.failed, Step::Open);
  EXPECT_EQ(result.error, EISDIR);
  EXPECT_EQ(read(path), "old");
  fs::remove(path + ".tmp");

  const std::string folder = (dir / "sub").string();
  fs::create_directory(folder);  // a folder where the file should be: the rename fails
  result = writeFileAtomically(folder, "new");
  EXPECT_EQ(result.failed, Step::Rename);
  EXPECT_NE(result.error, 0);
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(names(), (std::vector<std::string>{"a.xml", "sub"}));  // the temporary file is gone

  // The parent folder is not made on the way, so the write already ends at the open.
  result = writeFileAtomically((dir / "missing" / "a.xml").string(), "new");
  EXPECT_EQ(result.failed, Step::Open);
  EXPECT_EQ(result.error, ENOENT);
}

}  // namespace
}  // namespace kestrane::platform
