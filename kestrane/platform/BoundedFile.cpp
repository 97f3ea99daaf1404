/*
 * Opens first and then judges the descriptor, so the type and size checked belong to the file that
 * is read. The size from fstat is only a first guess: the loop reads to the end of the file and
 * applies the bound again as bytes arrive. Each refusal leaves the bytes empty.
 */
#include "kestrane/platform/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace kestrane::platform {
namespace {

struct FileCloser {
  int fd;
  ~FileCloser() { ::close(fd); }
};

}  // namespace

BoundedRead readBoundedFile(const std::string& path, std::size_t maxBytes) {
  BoundedRead result;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    result.refusal = std::string("cannot open it: ") + std::strerror(errno);
    return result;
  }
  // From here on, each return closes the descriptor.
  const FileCloser closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    result.refusal = std::string("cannot read its type: ") + std::strerror(errno);
    return result;
  }
  if (!S_ISREG(info.st_mode)) {
    result.refusal = "not a regular file";
    return result;
  }
  if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
    result.refusal = "larger than " + std::to_string(maxBytes) + " bytes";
    return result;
  }
  // The file may grow while it is read: one byte past the bound tells.
  result.bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
  std::size_t done = 0;
  while (done < result.bytes.size()) {
    const ssize_t n = ::read(fd, result.bytes.data() + done, result.bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result.refusal = std::string("cannot read it: ") + std::strerror(errno);
      result.bytes.clear();
      return result;
    }
    // The end of the file, perhaps before the expected size if the file shrank; the final resize
    // drops the unused tail.
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
    if (done > maxBytes) {
      result.refusal = "larger than " + std::to_string(maxBytes) + " bytes";
      result.bytes.clear();
      return result;
    }
    // With a bound of 100 and a size of 40, the buffer grows from 41 to 82 to 101 bytes, and a
    // 101st byte read means refusal.
    if (done == result.bytes.size()) result.bytes.resize(std::min(maxBytes + 1, done * 2));
  }
  result.bytes.resize(done);
  return result;
}

}  // namespace kestrane::platform
