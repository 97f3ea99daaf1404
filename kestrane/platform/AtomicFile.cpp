/*
 * The steps run strictly in order, and the first that fails ends the write with its name and
 * errno. Past the open, failures go through failure(), which removes the temporary file. The fsync
 * has to come before the rename, or a crash could leave the target's name on data that never
 * reached the disk.
 */
#include "kestrane/platform/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace kestrane::platform {
namespace {

// Writes everything; on failure errno tells why.
bool writeAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that takes no bytes sets no errno, so EIO keeps a stale number from being
      // reported.
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

AtomicWriteResult failure(AtomicWriteResult::Step step, int error, const std::string& temporary) {
  ::unlink(temporary.c_str());
  return {step, error};
}

// Makes the rename itself durable; a folder that cannot be synced changes nothing for the caller.
void syncFolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  // "a.txt" gives ".", "/a.txt" gives "/", and "/etc/a.txt" gives "/etc".
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

AtomicWriteResult writeFileAtomically(const std::string& path, std::string_view bytes) {
  using Step = AtomicWriteResult::Step;
  const std::string temporary = path + ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return {Step::Open, errno};
  if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
    // Kept before close and unlink, which may overwrite errno.
    const int error = errno;
    ::close(fd);
    return failure(Step::Write, error, temporary);
  }
  if (::close(fd) != 0) return failure(Step::Close, errno, temporary);
  if (::rename(temporary.c_str(), path.c_str()) != 0) return failure(Step::Rename, errno, temporary);
  syncFolderOf(path);
  return {};
}

}  // namespace kestrane::platform
