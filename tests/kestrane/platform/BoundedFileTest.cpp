// Reading a file named from outside: only regular files up to the bound, and never a wait.
#include "kestrane/platform/BoundedFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>

namespace kestrane::platform {
namespace {

namespace fs = std::filesystem;

class BoundedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp fills in the X's within the string itself, so dir is taken from it afterwards.
    std::string pattern = (fs::temp_directory_path() / "bounded-file-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::string write(const std::string& name, const std::string& bytes) const {
    const std::string path = (dir / name).string();
    // The unnamed stream is destroyed at the end of this statement, so the bytes are flushed and
    // the file closed before the path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  fs::path dir;
};

TEST_F(BoundedFileTest, ReadsARegularFileUpToTheBoundAndRefusesTheRest) {
  struct Case {
    std::string path;
    bool read;
  };
  // The bound itself is allowed: 16 bytes are read and 17 refused. The devices have to be refused
  // for their kind, as /dev/zero would give bytes without end.
  const Case cases[] = {
      {write("empty.wav", ""), true},
      {write("full.wav", std::string(16, 'x')), true},
      {write("over.wav", std::string(17, 'x')), false},
      {(dir / "missing.wav").string(), false},
      {dir.string(), false},
      {"/dev/zero", false},
      {"/dev/null", false},
  };
  for (const Case& c : cases) {
    const BoundedRead result = readBoundedFile(c.path, 16);
    EXPECT_EQ(result.ok(), c.read) << c.path << ": " << result.refusal;
    if (c.read) {
      EXPECT_EQ(result.bytes.size(), fs::file_size(c.path)) << c.path;
    } else {
      EXPECT_TRUE(result.bytes.empty()) << c.path;
      EXPECT_FALSE(result.refusal.empty()) << c.path;
    }
  }
  // Seven bytes with a zero in the middle, which shows that the contents come back whole and not
  // just in the right number.
  const std::string bytes("RIFF\0\1\2", 7);
  EXPECT_EQ(readBoundedFile(write("ding.wav", bytes), 16).bytes, bytes);
}

TEST_F(BoundedFileTest, AFifoWithoutAWriterIsRefusedAtOnce) {
  const std::string fifo = (dir / "ding.wav").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO for reading normally blocks until a writer comes, so the read gets a thread of
  // its own and the wait for it ends after five seconds.
  auto reading = std::async(std::launch::async, [&] { return readBoundedFile(fifo, 1 << 20); });
  const bool returned = reading.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  // The future's destructor waits for its thread, so the failing assertion below would hang
  // without this. O_NONBLOCK keeps this open from blocking in its turn.
  if (!returned) {
    // Let the blocked open go, so that the test ends.
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) ::close(writer);
  }
  ASSERT_TRUE(returned) << "reading a FIFO waited for a writer";
  const BoundedRead result = reading.get();
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.refusal, "not a regular file");
}

}  // namespace
}  // namespace kestrane::platform
